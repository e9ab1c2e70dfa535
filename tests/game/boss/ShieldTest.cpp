// The bubble shield keeps the hero off the resting boss while a crystal stands: walking or jumping
// into it from either side or dropping onto it from above lands no hit; with both crystals broken
// the rests have no shield and the hero's touch hits.
#include "BossFixture.h"

#include "engine/input/Input.h"

#include <vector>

using boss::Fight;
using Key = eng::Input::Key;

namespace {

struct Approach {
    const char* name;
    eng::Vec2 from; // relative to the rest spot, feet on the lair's floor unless higher
    Key walk;       // held the whole time (Key::Escape: none)
    bool jumps;     // charges and fires a short jump every second
};

const std::vector<Approach> kApproaches = {
    {"walking in from the left", {-4.5f, 0}, Key::Right, false},
    {"walking in from the right", {4.5f, 0}, Key::Left, false},
    {"jumping in from the left", {-4.5f, 0}, Key::Right, true},
    {"jumping in from the right", {4.5f, 0}, Key::Left, true},
    {"dropped on it from above", {0, 6}, Key::Escape, false},
    {"dropped on it from above, off centre", {0.9f, 6}, Key::Escape, false},
};

// Runs the approach until the rest ends (or `seconds` pass); the hero starts where it says.
void approach(Fight& f, const Approach& a, float seconds)
{
    const eng::Vec3 rest = f.arena("Spots/RestSpot")->position();
    f.hero().setPosition(rest + eng::Vec3(a.from.x, a.from.y, 0));
    f.hero().getComponent<eng::Body2D>()->setVelocity({0, 0});
    if (a.walk != Key::Escape)
        f.w.key(a.walk, true);
    for (int frame = 0; frame < int(seconds / f.dt) && f.cat().rest; ++frame) {
        if (a.jumps && frame % 50 == 0)
            f.w.key(Key::Jump, true);
        if (a.jumps && frame % 50 == 25)
            f.w.key(Key::Jump, false);
        f.w.step(1, f.dt);
    }
    f.w.key(Key::Jump, false);
    if (a.walk != Key::Escape)
        f.w.key(a.walk, false);
    f.park();
}

} // namespace

TEST(BubbleShield, NoHitReachesTheBossThroughAnIntactShield)
{
    for (const Approach& a : kApproaches) {
        SCOPED_TRACE(a.name);
        Fight f;
        ASSERT_TRUE(f.untilRest());
        f.seconds(0.1f);
        ASSERT_TRUE(f.w.find(boss::kBoss + "/Shield")->activeInHierarchy());
        approach(f, a, 9);
        EXPECT_EQ(f.cat().bossLife, 5) << "a hit went through the shield";
    }
}

TEST(BubbleShield, WithBothCrystalsBrokenTheRestsHaveNoShieldAndTouchesHit)
{
    for (const Approach& a : kApproaches) {
        SCOPED_TRACE(a.name);
        Fight f;
        ASSERT_TRUE(f.untilRest());
        f.seconds(0.6f);
        f.touchCrystal(1);
        f.touchCrystal(2);
        f.seconds(1.5f);
        ASSERT_TRUE(f.cat().aggressiveMode);
        ASSERT_TRUE(f.untilRestEnds());
        ASSERT_TRUE(f.untilRest(120)) << "the aggressive cycle's rest";
        f.seconds(0.1f);
        EXPECT_FALSE(f.w.find(boss::kBoss + "/Shield")->activeInHierarchy());
        approach(f, a, 9);
        EXPECT_LT(f.cat().bossLife, 5) << "no hit landed on the unshielded boss";
    }
}
