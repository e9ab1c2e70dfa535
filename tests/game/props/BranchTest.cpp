// The branch: it holds a hero that moves on in time, and snaps under one that waits on it.
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "game/player/HeroFixture.h"
#include "game/props/DelayedBreak.h"

namespace {

// The branch reaches left from x = 5.55 with its top at about y = 2; the hero drops onto its middle.
struct BranchRoom : test::HeroFixture {
    BranchRoom()
        : HeroFixture(R"({"name":"AudioManager","components":[{"type":"AudioManager"}]},
                        {"name":"Branch","prefab":"prefabs/branch_forest.json","position":[5,2]},)",
                      {4.6f, 2.2f})
    {
    }
    eng::Object* branch() { return w.find("/Branch/Branch"); }
    float heroY() { return w.scene().findWithTag("Player")->position().y; }
    void wait(float seconds) { w.step(int(seconds / 0.02f + 0.5f)); }
};

TEST(Branch, LeftInTimeItStaysWhole)
{
    BranchRoom r;
    EXPECT_GT(r.heroY(), 1.8f) << "the hero stands on it";
    r.wait(1.0f);
    r.w.scene().findWithTag("Player")->setPosition(eng::Vec3(0, 0.02f, 0));
    r.wait(3.0f);
    ASSERT_NE(r.branch(), nullptr);
    EXPECT_FALSE(r.branch()->getComponent<eng::Animator>()->isInState("Break"));
}

TEST(Branch, SnapsUnderAHeroWhoWaitsAndIsGoneAfterItsFall)
{
    BranchRoom r;
    r.wait(2.0f);
    EXPECT_GT(r.heroY(), 1.8f) << "still holding at 2 s";
    r.wait(0.6f);
    ASSERT_NE(r.branch(), nullptr);
    EXPECT_TRUE(r.branch()->getComponent<eng::Animator>()->isInState("Break"));
    r.wait(1.0f);
    EXPECT_LT(r.heroY(), 0.5f) << "the hero fell with it";
    r.wait(1.0f);
    EXPECT_EQ(r.branch(), nullptr) << "gone for the rest of the scene";
}

} // namespace
