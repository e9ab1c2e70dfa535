// Props that give way 2.2 s after a landing if the hero is still on them, and the chandelier that
// carries the hero once until it is re-armed.
#include "game/props/DelayedBreak.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/player/HeroFixture.h"
#include "game/props/SwingAndShake.h"

namespace {

// A solid piece at x = 10 on the floor's level with `component` on it; the hero starts on the floor.
struct Perch : test::HeroFixture {
    eng::Object* piece;
    explicit Perch(const std::string& component)
        : HeroFixture(R"({"name":"Piece","layer":"Ground","position":[10,-0.5],"components":[
              {"type":"Body2D","bodyType":"kinematic"},{"type":"BoxCollider","size":[3,1]},{"type":")" +
                      component + R"("}]},)")
    {
        piece = w.find("/Piece");
    }
    eng::Object* hero() { return w.scene().findWithTag("Player"); }
    void heroTo(float x)
    {
        hero()->setPosition(eng::Vec3(x, 0.02f, 0));
        body->setVelocity({0, 0});
    }
    // The teleported hero touches its new ground within a few frames.
    void onIt() { heroTo(10); }
    void off() { heroTo(0); }
    // Runs `seconds` of 0.02 s frames.
    void wait(float seconds) { w.step(int(seconds / 0.02f + 0.5f)); }
    int key(const char* k) { return w.prefs().getInt(k); }
};

TEST(BrokenLevelArm, BreaksWhenTheHeroIsOnItAsACountEnds)
{
    struct Case {
        const char* what;
        float leaveAfter; // seconds on the arm after the landing (< 0: stays)
        int freed;
    } cases[] = {{"stays on it", -1, 1}, {"leaves after 1 s", 1, 0}, {"leaves just before 2.2 s", 2.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Perch p("BrokenLevelArm");
        p.onIt();
        if (c.leaveAfter >= 0) {
            p.wait(c.leaveAfter);
            p.off();
        }
        p.wait(3.0f);
        EXPECT_EQ(p.key("AstralFree"), c.freed);
        EXPECT_EQ(p.key("Achievement2"), c.freed);
    }
}

TEST(BrokenLevelArm, AnEarlierLandingsCountFindsTheHeroBackOnIt)
{
    Perch p("BrokenLevelArm");
    p.onIt();
    p.wait(1.0f);
    p.off();
    p.wait(1.0f);
    p.onIt(); // a second landing at 2 s starts its own count
    p.wait(0.3f);
    EXPECT_EQ(p.key("AstralFree"), 1) << "the first landing's count ended at 2.2 s with the hero on it";
    EXPECT_EQ(p.key("Achievement2"), 1);
    p.w.prefs().setInt("AstralFree", 0);
    p.wait(2.0f); // past 4.2 s, still on it
    EXPECT_EQ(p.key("AstralFree"), 1) << "the second count breaks it again";
    EXPECT_EQ(p.key("Achievement2"), 1);
}

TEST(ChandelierTrigger, CarriesOnceAndRearmsOnlyAfterThreeQuietSeconds)
{
    Perch p("ChandelierTrigger");
    auto* ch = p.piece->getComponent<game::ChandelierTrigger>();
    p.onIt();
    p.w.step(5);
    EXPECT_EQ(p.hero()->parent(), p.piece) << "the hero rides the swing";
    p.off();
    p.w.step(5);
    EXPECT_EQ(p.hero()->parent(), nullptr);
    p.wait(1.0f);
    p.onIt();
    p.w.step(5);
    EXPECT_EQ(p.hero()->parent(), nullptr) << "back within 3 s: not carried";
    p.off();
    // Paused, the re-arming wait stands still.
    p.w.scene().time().setTimeScale(0);
    p.wait(5.0f);
    EXPECT_TRUE(ch->OffAnim);
    p.w.scene().time().setTimeScale(1);
    p.wait(3.2f);
    EXPECT_FALSE(ch->OffAnim) << "re-armed 3 s after nobody was on it";
    p.onIt();
    p.w.step(5);
    EXPECT_EQ(p.hero()->parent(), p.piece);
}

} // namespace
