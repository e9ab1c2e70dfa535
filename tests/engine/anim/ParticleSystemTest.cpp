// Particles: emission only while on, a clean stop, bursts into a bounded pool, one-shot runs, and
// the same particles for the same seed.
#include "engine/anim/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

#include "support/TestWorld.h"

namespace {

// Loads a scene with one object, Dust, at (1, 2) and returns its particle system. The fields are
// pasted in after "spread", so they must start with a comma. A scene that fails to load shows up
// as a null result, because /Dust is then not found. The component lives in w's scene, so the
// pointer is good only as long as w is.
eng::ParticleSystem* load(test::TestWorld& w, const std::string& fields)
{
    w.load(R"({ "version": 1, "objects": [ { "name": "Dust", "position": [1, 2], "components": [
        { "type": "ParticleSystem", "gravity": [0, -5], "spread": 60)" +
           fields + " } ] } ] }");
    eng::Object* o = w.find("/Dust");
    return o ? o->getComponent<eng::ParticleSystem>() : nullptr;
}

TEST(ParticleSystem, EmitsOnlyWhileEmissionIsOn)
{
    test::TestWorld w;
    // 25 a second at 0.02 s frames: exactly half a particle each frame.
    eng::ParticleSystem* p = load(w, R"(, "emission": false, "rate": 25, "lifetime": 100)");
    ASSERT_NE(p, nullptr);
    w.step(50, 0.02f);
    // Playing and emitting are separate: with emission off the system still runs, it just makes
    // nothing.
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 0);

    p->typeInfo().method("SetEmission")->invoke(p, eng::MethodArg(true));
    w.step(50, 0.02f);
    // 50 frames at half a particle each. Fractions must carry over between frames or the count
    // would stay 0, and the second spent with emission off must not be made up for, which would
    // give 50. The lifetime of 100 s keeps any from expiring.
    EXPECT_EQ(p->particleCount(), 25);

    p->setEmission(false);
    w.step(50, 0.02f);
    EXPECT_EQ(p->particleCount(), 25);
    EXPECT_TRUE(p->isPlaying());
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesFinish)
{
    test::TestWorld w;
    eng::ParticleSystem* p = load(w, R"(, "rate": 20, "lifetime": 0.5)");
    w.step(50, 0.02f);
    const int flying = p->particleCount();
    // At 20 a second and 0.5 s of life about 10 are in the air. One either way is allowed for
    // births and deaths that fall on a frame boundary.
    EXPECT_GE(flying, 9);
    EXPECT_LE(flying, 11);

    p->stop();
    EXPECT_FALSE(p->isPlaying());
    w.step(1, 0.02f);
    EXPECT_LE(p->particleCount(), flying);
    EXPECT_GT(p->particleCount(), 0);
    // 25 frames are 0.5 s, a full lifetime, so even a particle emitted just before the stop is
    // gone.
    w.step(25, 0.02f);
    EXPECT_EQ(p->particleCount(), 0);
    w.step(25, 0.02f);
    EXPECT_EQ(p->particleCount(), 0);

    p->play();
    w.step(10, 0.02f);
    EXPECT_GT(p->particleCount(), 0);
    // Takes effect at once, without a frame, whereas stop() lets the particles live out their
    // time.
    p->clear();
    EXPECT_EQ(p->particleCount(), 0);
}

// maxParticles is a hard limit: what a burst or emit() asks for beyond it is dropped, and no live
// particle is removed to make room.
TEST(ParticleSystem, BurstFillsAtMostThePool)
{
    test::TestWorld w;
    eng::ParticleSystem* p = load(w, R"(, "rate": 0, "burst": 500, "maxParticles": 40, "lifetime": 1)");
    w.step(1, 0.02f);
    EXPECT_EQ(p->particleCount(), 40);
    p->emit(5); // the pool is full
    EXPECT_EQ(p->particleCount(), 40);
}

TEST(ParticleSystem, OneShotRunEndsAfterItsDurationAndLastParticle)
{
    test::TestWorld w;
    eng::ParticleSystem* p =
        load(w, R"(, "looping": false, "duration": 0.5, "rate": 10, "burst": 3, "lifetime": 0.3)");
    w.step(25, 0.02f); // 0.5 s: 3 + 5 emitted
    EXPECT_FALSE(p->isEmitting());
    // The run lasts until its last particle is gone, not just until its duration ends.
    EXPECT_TRUE(p->isPlaying());
    // 0.4 s, longer than the 0.3 s a particle lives.
    w.step(20, 0.02f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleSystem, ParticlesFlyFromTheObjectAndFall)
{
    test::TestWorld w;
    eng::ParticleSystem* p =
        load(w, R"(, "rate": 0, "burst": 20, "speed": 2, "direction": 90, "lifetime": 5)");
    // No frame has been stepped yet: the burst comes with the load, so the particles can be
    // checked before gravity or movement touches them.
    ASSERT_EQ(p->particleCount(), 20);
    for (int i = 0; i < p->particleCount(); ++i) {
        const auto& q = p->particle(i);
        EXPECT_EQ(q.position, eng::Vec2(1, 2));
        EXPECT_NEAR(glm::length(q.velocity), 2.0f, 1e-4f);
        // A spread of 60 lies half on each side of straight up, so the steepest tilt is 30 degrees
        // and the least upward speed 2 * cos(30), about 1.73.
        EXPECT_GE(q.velocity.y, 2.0f * std::cos(glm::radians(30.0f)) - 1e-4f); // within the 60 degree cone
    }
    // The fastest upward start of 2 ends at -3, so -2.9 leaves a little room for rounding.
    w.step(50, 0.02f); // 1 s: v = 2 up - 5 * 1
    for (int i = 0; i < p->particleCount(); ++i)
        EXPECT_LT(p->particle(i).velocity.y, -2.9f);
    // Still at time scale 0.
    w.scene().time().setTimeScale(0);
    const eng::Vec2 before = p->particle(0).position;
    w.step(10, 0.02f);
    EXPECT_EQ(p->particle(0).position, before);
}

TEST(ParticleSystem, SameSeedSameParticles)
{
    // Positions are copied out because the world, and the particles with it, ends with the call.
    auto run = [] {
        test::TestWorld w;
        eng::ParticleSystem* p = load(w, R"(, "rate": 30, "radius": 0.5, "lifetime": 2)");
        w.step(40, 0.02f);
        std::vector<eng::Vec2> out;
        for (int i = 0; i < p->particleCount(); ++i)
            out.push_back(p->particle(i).position);
        return out;
    };
    const auto a = run();
    // 0.8 s at 30 a second makes about 24. The check keeps two empty runs from passing as equal.
    EXPECT_GT(a.size(), 20u);
    EXPECT_EQ(a, run());
}

TEST(ParticleSystem, DeactivationClearsAndActivationPlaysAgain)
{
    test::TestWorld w;
    eng::ParticleSystem* p = load(w, R"(, "rate": 20, "lifetime": 5)");
    w.step(10, 0.02f);
    EXPECT_GT(p->particleCount(), 0);
    w.find("/Dust")->setActive(false);
    // Both checks follow directly on the switch, with no frame stepped in between.
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    w.find("/Dust")->setActive(true);
    EXPECT_TRUE(p->isPlaying());
}

// Each live particle in view is one quad of the frame's sprite batch; none are drawn once gone.
TEST(ParticleSystem, DrawnAsQuadsOfTheSpriteBatch)
{
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
        { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
        { "name": "Sparks", "components": [ { "type": "ParticleSystem", "rate": 0, "burst": 12, "lifetime": 0.5,
                                             "speed": 1, "additive": true } ] } ] })"));
    eng::RenderSystem* render = w.scene().system<eng::RenderSystem>();
    ASSERT_NE(render, nullptr);
    // The burst was emitted during the load, so it is drawn here before any frame has run.
    render->render(nullptr, 320, 240, 0);
    const int withParticles = render->lastStats().quads;
    w.step(30, 0.02f); // 0.6 s: all gone
    render->render(nullptr, 320, 240, 0);
    // The difference between the two renders leaves out whatever other quads the frame may
    // contain.
    EXPECT_EQ(withParticles - render->lastStats().quads, 12);
}

} // namespace
