// The flying figure: each press of jump throws one spark upward, alternating its two shooting
// animations; the steering turns it and the last facing stays; it moves nothing itself.
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/FlyingMovement.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Loads the flying figure at (1, 2) and runs one frame before looking up its component, so each
// test starts with a figure that is already running.
struct Flying {
    test::TestWorld w;
    game::FlyingMovement* move = nullptr;
    Flying()
    {
        w.load(
            R"({"version":1,"objects":[{"prefab":"prefabs/flying_figure.json","name":"FlyingFigure","position":[1,2]}]})");
        w.step();
        move = w.find("/FlyingFigure")->getComponent<game::FlyingMovement>();
    }
    // Takes two frames, one with the key down and one with it up. The released frame is what makes
    // the next call count as a new press.
    void press()
    {
        w.key(eng::Input::Key::Jump, true);
        w.step();
        w.key(eng::Input::Key::Jump, false);
        w.step();
    }
    // Counts the live objects tagged Bullet, so a spark that has burnt out drops out of the
    // number.
    int sparks()
    {
        std::vector<eng::Object*> found;
        w.scene().findObjectsWithTag("Bullet", found);
        return int(found.size());
    }
    eng::Animator* anim() { return w.find("/FlyingFigure/Picture")->getComponent<eng::Animator>(); }
    bool mirrored() { return w.find("/FlyingFigure/Picture")->getComponent<eng::SpriteRenderer>()->flipX; }
};

// The state is read right after the press, because the 15 frames that follow let the animation
// return to hovering. The third count comes 36 frames after the start and still expects 3, so the
// first spark must live at least that long.
TEST(FlyingMovement, ThreePressesThrowThreeSparksShootShoot2Shoot)
{
    Flying f;
    std::vector<std::string> states;
    for (int i = 0; i < 3; ++i) {
        f.press();
        EXPECT_EQ(f.sparks(), i + 1);
        states.push_back(f.anim()->stateName());
        f.w.step(15); // back to hovering
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Shoot", "Shoot2", "Shoot"}));
}

TEST(FlyingMovement, ASparkLeavesHalfAUnitAboveTheFigureAndFliesUp)
{
    Flying f;
    f.w.key(eng::Input::Key::Jump, true);
    f.w.step(1, 0);
    std::vector<eng::Object*> found;
    f.w.scene().findObjectsWithTag("Bullet", found);
    ASSERT_EQ(found.size(), 1u);
    // Compared exactly, 2 + 0.5, so it has to be read before the spark has travelled. The key is
    // released afterwards, so the same spark is followed in the later checks.
    EXPECT_EQ(found[0]->position(), eng::Vec3(1, 2.5f, 0));
    f.w.key(eng::Input::Key::Jump, false);
    f.w.step(10);
    EXPECT_GT(found[0]->position().y, 3.5f);
    EXPECT_FLOAT_EQ(found[0]->position().x, 1);
    f.w.step(100);
    EXPECT_EQ(f.sparks(), 0) << "sparks burn out";
}

// Ten frames to the left bring the axis to about -0.6, at 0.06 a frame. To the right two frames,
// about 0.12, must already be enough to turn the figure. The thirty released frames between them
// show that an axis without input does not reset the facing.
TEST(FlyingMovement, SteeringLeftFacesLeftAndReleasingKeepsTheFacing)
{
    Flying f;
    EXPECT_FALSE(f.mirrored());
    f.w.key(eng::Input::Key::Left, true);
    f.w.step(10); // the keys' axis eases to -0.5 and beyond
    EXPECT_EQ(f.move->side, -1);
    EXPECT_TRUE(f.mirrored());
    f.w.key(eng::Input::Key::Left, false);
    f.w.step(30);
    EXPECT_EQ(f.move->side, -1);
    EXPECT_TRUE(f.mirrored()) << "released: the last facing stays";
    f.w.key(eng::Input::Key::Right, true);
    f.w.step(2);
    EXPECT_EQ(f.move->side, 1);
    EXPECT_FALSE(f.mirrored());
    EXPECT_EQ(f.w.find("/FlyingFigure")->position(), eng::Vec3(1, 2, 0)) << "nothing moves the figure";
}

} // namespace
