// The first track and the quiet zone: fade out over 3 s while the hero is inside, back when it leaves.
#include "game/audio/PlayMusic.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSource.h"
#include "engine/platform/AdService.h"
#include "game/ads/ADSmanager.h"
#include "game/audio/SoundCatalogue.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The zone is 4 wide around the origin and so reaches from x -2 to 2, while both bodies wait 20
// units away on either side. Gravity is off so that they stay where a test puts them. Hero and
// Crate have the same body and collider apart from the Player tag.
const char* kScene = R"({"version":1,"objects":[
    {"name":"Audio","components":[{"type":"AudioManager","MusicMixerGroup":"music",
        "musics":[{"name":"Level1","clip":"music/Level1.ogg","loop":true}]}]},
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4]},
        {"type":"PlayMusic","audioMixer":"settings/mixer.json","Musics":"/Audio"}]},
    {"name":"Hero","tag":"Player","position":[20,0],"components":[{"type":"Body2D","gravityScale":0},
        {"type":"CircleCollider","radius":0.3}]},
    {"name":"Crate","position":[-20,0],"components":[{"type":"Body2D","gravityScale":0},
        {"type":"CircleCollider","radius":0.3}]}]})";

struct Zone {
    test::TestWorld w;
    explicit Zone(const std::string& extra = "")
    {
        std::string scene = kScene;
        // The last "]}" closes the object list, so extra objects go in just before it. They must
        // begin with a comma, as they follow the Crate.
        scene.insert(scene.rfind("]}"), extra);
        w.load(scene);
        w.step();
    }
    float level()
    {
        float db = 1;
        w.scene().system<eng::AudioSystem>()->getFloat("MusicVolume", db);
        return db;
    }
    // Places the body directly and runs one frame, so that physics can notice it entering or
    // leaving the zone. That frame counts towards the fade times below.
    void move(const char* name, float x)
    {
        w.find(name)->setPosition(eng::Vec3(x, 0, 0));
        w.step();
    }
};

TEST(PlayMusic, StartsTheFirstTrack)
{
    Zone z;
    auto* audio = z.w.find("/Audio")->getComponent<game::AudioManager>();
    EXPECT_TRUE(audio->musics[0].source->isPlaying());
}

TEST(PlayMusic, HeroInsideFadesOutAndLeavingFadesBack)
{
    Zone z;
    z.move("/Hero", 0);
    // The frame inside move and these 74 make 75, or 1.5 s. Halfway through the 3 s fade the gain
    // is about 0.5, which is -6.02 dB.
    z.w.step(74);
    EXPECT_NEAR(z.level(), -6.02f, 0.1f);
    // Brings the total to 151 frames, just past the 3 s end.
    z.w.step(76);
    EXPECT_FLOAT_EQ(z.level(), -80);
    z.move("/Hero", 20);
    z.w.step(150);
    EXPECT_FLOAT_EQ(z.level(), 0) << "back to full, whatever the music switch says";
}

TEST(PlayMusic, AFadeNeverUnmutesMusicThatIsSwitchedOffOrUnderAnAdvert)
{
    // The advert component and the time manager it pauses.
    const std::string adverts = R"(,{"name":"TimeManager","components":[{"type":"TimeManager"}]},
        {"name":"Adverts","components":[{"type":"ADSmanager","timeMan":"/TimeManager:TimeManager"}]})";
    struct Case {
        const char* name;
        bool musicOff;
        bool advert; // an interstitial starts in the middle of the fade
        // A negative leaveAt keeps the hero in the zone, so the advert meets the fade out. At 3.2
        // s the fade out is over and the way back up is what gets tested.
        float enterAt, leaveAt;
    } cases[] = {
        {"switched off, fade back up", true, false, 0, 3.2f},
        {"advert during the fade out", false, true, 0, -1},
        {"advert during the fade back up", false, true, 0, 3.2f},
    };
    for (const Case& c : cases) {
        Zone z(adverts);
        auto* audio = z.w.scene().system<eng::AudioSystem>();
        if (c.musicOff) { // as the music switch leaves it
            game::set(z.w.prefs(), game::keys::OffMusic, 1);
            audio->setFloat("MusicVolume", -80);
        }
        auto* ads = z.w.find("/Adverts")->getComponent<game::ADSmanager>();
        // Waits for adverts to become ready before the fade begins, for at most 200 frames, so
        // loading time does not shift the moment at which the advert starts.
        for (int i = 0; i < 200 && !ads->ADSisReady; ++i)
            z.w.step();
        z.move("/Hero", 0);
        if (c.leaveAt > 0) {
            z.w.step(int(c.leaveAt / 0.02f));
            z.move("/Hero", 20);
        }
        // 40 frames are 0.8 s, well inside a 3 s fade, so the advert starts while the routine is
        // still writing the level.
        z.w.step(40);
        if (c.advert) {
            ASSERT_TRUE(z.w.scene().service<eng::AdService>()->isReady(game::ADSmanager::interstitialAD));
            ads->PlayInterstitialAD();
        }
        // Tracks the peak and not the final level, because a fade that lifts the volume for even
        // one frame would be heard. The 200 frames are 4 s, longer than what remains of the fade.
        float loudest = -80;
        for (int i = 0; i < 200; ++i) {
            z.w.step();
            loudest = std::max(loudest, z.level());
        }
        EXPECT_FLOAT_EQ(loudest, -80) << c.name;
    }
}

// The crate enters and leaves just like the hero but lacks the Player tag, so both the way in and
// the way out must ignore it.
TEST(PlayMusic, OtherBodiesDoNotFade)
{
    Zone z;
    z.move("/Crate", 0);
    z.w.step(100);
    EXPECT_FLOAT_EQ(z.level(), 0);
    z.move("/Crate", -20);
    z.w.step(10);
    EXPECT_FLOAT_EQ(z.level(), 0);
}

} // namespace
