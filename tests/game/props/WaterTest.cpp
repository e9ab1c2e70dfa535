// Water zones pushing bodies once per physics step, and the watering can taken once.
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Body2D.h"
#include "game/audio/SoundCatalogue.h"
#include "support/TestWorld.h"

namespace {

// A zone 4 × 4 at the origin; the hero and a crate float without gravity, outside it at first.
struct Pool {
    // Nothing but the zone moves the bodies, since gravity is off and they start out of reach at x
    // = 10 and -10. The zone covers -2 to 2.
    test::TestWorld w;
    eng::Object* hero;
    eng::Object* crate;
    Pool(const std::string& type, int force)
    {
        w.load(R"({"version":1,"objects":[
          {"name":"Water","layer":"Trigger","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4]},
            {"type":")" +
               type + R"(","Force":)" + std::to_string(force) + R"(}]},
          {"name":"Player","tag":"Player","position":[10,0],"components":[
            {"type":"Body2D","bodyType":"dynamic","mass":1,"gravityScale":0},{"type":"BoxCollider","size":[1,1]}]},
          {"name":"Crate","position":[-10,0],"components":[
            {"type":"Body2D","bodyType":"dynamic","mass":1,"gravityScale":0},{"type":"BoxCollider","size":[1,1]}]}]})");
        hero = w.find("/Player");
        crate = w.find("/Crate");
        w.step();
    }
    eng::Body2D& body(eng::Object* o) { return *o->getComponent<eng::Body2D>(); }
    // Puts `o` at `x`, still, and steps once so the zone sees it.
    void place(eng::Object* o, float x)
    {
        o->setPosition(eng::Vec3(x, 0, 0));
        body(o).setVelocity({0, 0});
    }
    // The hero's velocity gained over `steps` steps of 0.02 s.
    eng::Vec2 heroGain(int steps)
    {
        // Starting from zero makes the final velocity equal to the gain.
        body(hero).setVelocity({0, 0});
        w.step(steps);
        return body(hero).velocity();
    }
};

struct Push {
    const char* type;
    int force;
    // Force × 0.02 / mass: 10 gives 0.2 and -20 gives -0.4. One type pushes up or down, the other
    // sideways.
    eng::Vec2 perStep; // the velocity a single stay event gives the hero (mass 1, 0.02 s)
};
const Push pushes[] = {{"WaterFallSuppress", 10, {0, 0.2f}},
                       {"WaterFallSuppress", -20, {0, -0.4f}},
                       {"WaterPlayerCollide", 15, {0.3f, 0}},
                       {"WaterPlayerCollide", -15, {-0.3f, 0}}};

// Goes through three stages in one pool: crate alone, both inside, hero gone. The order matters,
// because the zone pushes the hero only once it has been inside, and goes on doing so afterwards.
TEST(Water, PushesTheHeroOncePerStepForEveryBodyInside)
{
    for (const Push& p : pushes) {
        SCOPED_TRACE(std::string(p.type) + " " + std::to_string(p.force));
        Pool pool(p.type, p.force);
        pool.place(pool.crate, -1);
        pool.w.step(2);
        EXPECT_EQ(pool.body(pool.crate).velocity(), eng::Vec2(0, 0))
            << "before the hero came, nothing is pushed";
        // At 1 and -1 the unit boxes leave a gap of 1 between them, so the bodies do not touch and
        // the zone is the only source of speed.
        pool.place(pool.hero, 1);
        pool.w.step(2);
        // Ten steps are few enough to keep the hero inside. At force -20 it gains 0.8 a step and
        // moves about 0.9, still overlapping the zone.
        const eng::Vec2 both = pool.heroGain(10);
        // 10 steps × 2 bodies make 20 pushes, so a force of 10 ends at 20 × 0.2 = 4.
        EXPECT_NEAR(both.x, 20 * p.perStep.x, 0.05f) << "two bodies inside: two pushes a step";
        EXPECT_NEAR(both.y, 20 * p.perStep.y, 0.05f);
        EXPECT_NEAR(pool.body(pool.crate).velocity().x, 0, 1e-4f) << "the crate itself is not pushed";
        pool.place(pool.hero, 10);
        pool.w.step(2);
        const eng::Vec2 away = pool.heroGain(10);
        // Only the crate is left inside, so there is one push a step: 10 × 0.2 = 2 for a force of
        // 10.
        EXPECT_NEAR(away.x, 10 * p.perStep.x, 0.05f) << "the crate's stay still pushes the hero that left";
        EXPECT_NEAR(away.y, 10 * p.perStep.y, 0.05f);
    }
}

// The can on a ledge and the hero beside it, with the game's sound catalogue.
struct CanRoom {
    test::TestWorld w;
    explicit CanRoom(int mageFlower)
    {
        // The value has to be stored before the scene loads, because the can decides from it at
        // the start whether to show itself.
        w.prefs().setInt("MageFlower", mageFlower);
        w.load(R"({"version":1,"objects":[{"name":"AudioManager","prefab":"prefabs/audio_manager.json"},
          {"name":"WateringCan","prefab":"prefabs/watering_can.json","position":[0,0]},
          {"name":"Player","tag":"Player","position":[6,0],"components":[
            {"type":"Body2D","bodyType":"dynamic","mass":1,"gravityScale":0},{"type":"BoxCollider","size":[1,1]}]}]})");
        w.step();
    }
    // Gives false if the sound or its source is missing as well as when it is silent. The first
    // taking must give true, which shows that the later silence is real.
    bool coinSounding()
    {
        auto* am = w.find("/AudioManager")->getComponent<game::AudioManager>();
        game::Sound* coin = game::SoundCatalogue::find(am->sounds, "Coin");
        return coin && coin->source && coin->source->isPlaying();
    }
    void heroTo(float x)
    {
        w.find("/Player")->setPosition(eng::Vec3(x, 0.5f, 0));
        // Two steps let the can notice the hero at its new place.
        w.step(2);
    }
};

TEST(WateringCan, IsTakenOnceAndStaysTakenThroughARestart)
{
    CanRoom first(0);
    EXPECT_TRUE(first.w.find("/WateringCan")->activeSelf());
    first.heroTo(0);
    EXPECT_EQ(first.w.prefs().getInt("MageFlower"), 1);
    EXPECT_FALSE(first.w.find("/WateringCan")->activeSelf());
    EXPECT_TRUE(first.coinSounding());
    // Each value gets a fresh world, like a restart. The 2 matters because a second taking that
    // wrote 1 would lower it, while with 1 the write would go unnoticed.
    for (int flower : {1, 2}) {
        SCOPED_TRACE(flower);
        CanRoom again(flower);
        EXPECT_FALSE(again.w.find("/WateringCan")->activeSelf()) << "taken before: hidden from the start";
        again.heroTo(0);
        EXPECT_FALSE(again.coinSounding()) << "a second taking plays nothing";
        EXPECT_EQ(again.w.prefs().getInt("MageFlower"), flower) << "and writes nothing";
    }
}

} // namespace
