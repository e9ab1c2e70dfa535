// The area captions: shown once per scene load when the hero walks in, in the device's language
// (English for any other language, as every other text), with their sound half a second of game time later.
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundCatalogue.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Two captions sharing the one caption text, as the world's do; the hero floats (no gravity) and is
// moved in and out of their zones.
const char* kScene = R"({"version":1,"objects":[
  {"name":"AudioManager","prefab":"prefabs/audio_manager.json"},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[{"prefab":"prefabs/level_caption_ui.json"}]},
  {"name":"Player","tag":"Player","layer":"Player","position":[0,-20],
   "components":[{"type":"Body2D","bodyType":"dynamic","gravityScale":0,"freezeRotation":true},
                 {"type":"BoxCollider","size":[0.8,1.2]}]},
  {"name":"Village","prefab":"prefabs/level_caption.json","position":[0,0],
   "overrides":{":LevelNameScript.LevelName":"Hillside Village",":LevelNameScript.RuLevelName":"Деревня на склоне"}},
  {"name":"Caves","prefab":"prefabs/level_caption.json","position":[0,30],
   "overrides":{":LevelNameScript.LevelName":"Dripping Caves",":LevelNameScript.RuLevelName":"Капающие пещеры"}}]})";

struct Captions {
    test::TestWorld w;
    int shows = 0;
    explicit Captions(const char* language = "en")
    {
        w.engine().platform().setLanguage(language);
        w.load(kScene);
        w.step(2);
    }
    void moveHeroTo(float y)
    {
        w.find("/Player")->setPosition(eng::Vec3(0, y, 0));
        stepCounting(3);
    }
    // Counts the caption's appearances (its box switching on).
    void stepCounting(int frames, float dt = 0.02f)
    {
        for (int i = 0; i < frames; ++i) {
            const bool before = box()->activeSelf();
            w.step(1, dt);
            if (!before && box()->activeSelf())
                ++shows;
        }
    }
    eng::Object* box() { return w.find("/Canvas/LevelCaption/Box"); }
    std::string text() { return w.find("/Canvas/LevelCaption/Box/Text")->getComponent<eng::Text>()->text; }
    bool sounding()
    {
        auto* am = w.find("/AudioManager")->getComponent<game::AudioManager>();
        game::Sound* s = game::SoundCatalogue::find(am->sounds, "LevelName");
        return s && s->source && s->source->isPlaying();
    }
};

TEST(LevelCaption, ShowsOnceWhenTheHeroWalksInAndNotOnComingBack)
{
    Captions c;
    EXPECT_EQ(c.shows, 0) << "nothing before the hero comes";
    c.moveHeroTo(0);
    EXPECT_EQ(c.shows, 1);
    EXPECT_EQ(c.text(), "Hillside Village");
    c.stepCounting(250); // the caption slides away
    EXPECT_FALSE(c.box()->activeSelf());
    c.moveHeroTo(-20);
    c.moveHeroTo(0);
    c.stepCounting(50);
    EXPECT_EQ(c.shows, 1) << "walking out and back in shows nothing";
    c.moveHeroTo(30);
    EXPECT_EQ(c.shows, 2) << "the next area has its own caption";
    EXPECT_EQ(c.text(), "Dripping Caves");
}

TEST(LevelCaption, SpeaksTheDevicesLanguageAndEnglishForAnyOther)
{
    struct Case {
        const char* language;
        const char* village;
        const char* caves; // the second caption, over the first one's text
    } cases[] = {
        {"en", "Hillside Village", "Dripping Caves"},
        {"ru", "Деревня на склоне", "Капающие пещеры"},
        {"de", "Hillside Village", "Dripping Caves"}, // neither: English, never an empty caption
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        Captions c(k.language);
        c.moveHeroTo(0);
        EXPECT_EQ(c.text(), k.village);
        EXPECT_EQ(c.shows, 1) << "the caption animates whatever it says";
        c.moveHeroTo(30);
        EXPECT_EQ(c.text(), k.caves);
    }
    // A third language after a Russian caption gets the English one, not the Russian left over.
    Captions c("ru");
    c.moveHeroTo(0);
    c.w.engine().platform().setLanguage("fr");
    c.moveHeroTo(30);
    EXPECT_EQ(c.text(), "Dripping Caves");
}

TEST(LevelCaption, TheSoundComesHalfASecondOfGameTimeLaterAndWaitsThroughAPause)
{
    Captions c;
    c.moveHeroTo(0); // 3 frames: 0.06 s in
    c.stepCounting(20);
    EXPECT_FALSE(c.sounding()) << "0.46 s after";
    c.w.scene().time().setTimeScale(0);
    c.stepCounting(100);
    EXPECT_FALSE(c.sounding()) << "paused: the wait stands still";
    c.w.scene().time().setTimeScale(1);
    c.stepCounting(3);
    EXPECT_TRUE(c.sounding());
}

} // namespace
