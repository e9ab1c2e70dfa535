// The named sound catalogue: lookup by exact name, restart, warnings, variance, stop when silent.
#include "game/audio/SoundCatalogue.h"
#include "engine/audio/SoundSource.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Walk appears twice with different clips and volumes, so a test can tell which entry was used.
// Jump has a volume and pitch of its own and leaves its variance at the default. The music sits in
// a separate list.
const char* kScene = R"({"version":1,"objects":[{"name":"Audio","components":[{"type":"AudioManager",
    "SoundMixerGroup":"effects","MusicMixerGroup":"music",
    "sounds":[{"name":"Walk","clip":"sounds/Walk.wav","volumeVariance":0,"pitchVariance":0},
              {"name":"Walk","clip":"sounds/Jump.wav","volume":0.1},
              {"name":"Jump","clip":"sounds/Jump.wav","volume":0.5,"pitch":2}],
    "musics":[{"name":"Level1","clip":"music/Level1.ogg","loop":true}]}]}]})";

struct Catalogue {
    test::TestWorld w;
    game::AudioManager* am = nullptr;
    // No frame is run here, so the sources must already exist once the scene is loaded.
    Catalogue()
    {
        w.load(kScene);
        am = w.find("/Audio")->getComponent<game::AudioManager>();
    }
};

TEST(SoundCatalogue, OneSourcePerEntryNoneStartsByItself)
{
    Catalogue c;
    ASSERT_NE(c.am, nullptr);
    std::vector<eng::SoundSource*> sources;
    c.am->object().getComponents(sources);
    // Three sounds and one music track; the repeated name gets a source of its own too.
    EXPECT_EQ(sources.size(), 4u);
    c.w.step(3);
    for (auto* s : sources)
        EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(c.am->musics[0].source->loop());
}

TEST(SoundCatalogue, FirstEntryOfANameWinsAndZeroVarianceIsExact)
{
    Catalogue c;
    c.am->Play("Walk");
    eng::SoundSource* first = c.am->sounds[0].source.get();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(c.am->sounds[1].source->isPlaying()) << "the second entry of a name is never reached";
    // This entry sets neither volume nor pitch, so 0.75 and 1 are the defaults. With both
    // variances at 0 they must come out exact.
    EXPECT_FLOAT_EQ(first->volume(), 0.75f);
    EXPECT_FLOAT_EQ(first->pitch(), 1.0f);
}

TEST(SoundCatalogue, VarianceStaysWithinHalfTheSpread)
{
    Catalogue c;
    // Each Play draws new values, so many rounds are needed to catch one outside the range: volume
    // 0.475 to 0.525 and pitch 1.9 to 2.1. The small margin allows for float rounding.
    for (int i = 0; i < 50; ++i) {
        c.am->Play("Jump");
        eng::SoundSource* s = c.am->sounds[2].source.get();
        EXPECT_GE(s->volume(), 0.5f * 0.95f - 1e-6f);
        EXPECT_LE(s->volume(), 0.5f * 1.05f + 1e-6f);
        EXPECT_GE(s->pitch(), 2.0f * 0.95f - 1e-6f);
        EXPECT_LE(s->pitch(), 2.0f * 1.05f + 1e-6f);
    }
}

// One call by method name, the entry name it is given and the exact warning it must log.
struct Missing {
    const char* call;
    const char* name;
    const char* warning;
};

TEST(SoundCatalogue, MissingNamesWarnAndTouchNothing)
{
    // The rows cover a name in the wrong case, names that do not exist and names that exist only
    // in the other list. Sounds and musics must not be searched for each other.
    const Missing cases[] = {{"Play", "walk", "Sound: walk not found!"},
                             {"Stop", "Nope", "Sound: Nope not found!"},
                             {"PlayMusic", "NoMusic", "Music: NoMusic not found!"},
                             {"PlayMusic", "Jump", "Music: Jump not found!"},
                             {"StopMusic", "Walk", "Music: Walk not found!"},
                             {"Play", "Level1", "Sound: Level1 not found!"}};
    for (const Missing& m : cases) {
        Catalogue c;
        eng::LogCapture log;
        const eng::MethodInfo* method = c.am->typeInfo().method(m.call);
        ASSERT_NE(method, nullptr);
        // Invoked by method name with a string argument, so the registration of each method is
        // tested along with its lookup.
        method->invoke(c.am, std::string(m.name));
        // Exactly one warning, so a lookup that reports the same miss twice fails as well.
        EXPECT_EQ(log.count(m.warning), 1) << m.call << " " << m.name;
        for (const game::Sound& s : c.am->sounds)
            EXPECT_FALSE(s.source->isPlaying());
        EXPECT_FALSE(c.am->musics[0].source->isPlaying());
    }
}

TEST(SoundCatalogue, StopOfASilentEntryLogsNothing)
{
    Catalogue c;
    eng::LogCapture log;
    c.am->Stop("Jump");
    c.am->StopMusic("Level1");
    // Both names exist, so stopping them while silent is an ordinary call and must not be reported
    // like a missing name.
    EXPECT_TRUE(log.lines().empty());
    // Playing and then stopping the track shows that the quiet StopMusic above does work when
    // there is something to stop.
    c.am->PlayMusic("Level1");
    EXPECT_TRUE(c.am->musics[0].source->isPlaying());
    c.am->StopMusic("Level1");
    EXPECT_FALSE(c.am->musics[0].source->isPlaying());
}

} // namespace
