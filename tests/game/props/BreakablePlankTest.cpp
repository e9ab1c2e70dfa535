// The plank that gives way under the hero: it holds a moment, drops the hero, and is gone for good.
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/HeroFixture.h"

namespace {

// The plank's top at y = 3; the hero drops onto it from just above.
struct PlankRoom : test::HeroFixture {
    PlankRoom()
        : HeroFixture(R"({"name":"AudioManager","prefab":"prefabs/audio_manager.json"},
                         {"name":"BreakablePlatform","prefab":"prefabs/breakable_platform.json","position":[0,3]},)",
                      {0, 3.3f})
    {
    }
    bool sounding(const char* name)
    {
        auto* am = w.find("/AudioManager")->getComponent<game::AudioManager>();
        game::Sound* s = game::SoundCatalogue::find(am->sounds, name);
        return s && s->source && s->source->isPlaying();
    }
    float heroY() { return w.scene().findWithTag("Player")->position().y; }
};

TEST(BreakablePlank, GivesWayUnderTheHeroWithinASecondAndStaysGone)
{
    PlankRoom r; // the fixture's ten settling frames land the hero on the plank
    EXPECT_NEAR(r.heroY(), 3.0f, 0.1f) << "it holds the hero at first";
    EXPECT_TRUE(r.sounding("BrokeTree"));
    int fellAt = -1;
    for (int i = 0; i < 50 && fellAt < 0; ++i) {
        r.w.step();
        if (r.heroY() < 2.5f)
            fellAt = i;
    }
    EXPECT_GE(fellAt, 0) << "the hero falls through within a second of landing";
    ASSERT_NE(r.w.find("/BreakablePlatform"), nullptr);
    r.w.step(150); // 3 s after the landing
    EXPECT_EQ(r.w.find("/BreakablePlatform"), nullptr) << "the broken plank is gone for the scene";
    EXPECT_NEAR(r.heroY(), 0.0f, 0.1f) << "down on the floor";
}

} // namespace
