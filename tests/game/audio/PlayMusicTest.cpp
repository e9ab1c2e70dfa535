// The first track and the quiet zone: fade out over 3 s while the hero is inside, back when it leaves.
#include "game/audio/PlayMusic.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSource.h"
#include "game/audio/SoundCatalogue.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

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
    Zone()
    {
        w.load(kScene);
        w.step();
    }
    float level()
    {
        float db = 1;
        w.scene().system<eng::AudioSystem>()->getFloat("MusicVolume", db);
        return db;
    }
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
    z.w.step(74);
    EXPECT_NEAR(z.level(), -6.02f, 0.1f);
    z.w.step(76);
    EXPECT_FLOAT_EQ(z.level(), -80);
    z.move("/Hero", 20);
    z.w.step(150);
    EXPECT_FLOAT_EQ(z.level(), 0) << "back to full, whatever the music switch says";
}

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
