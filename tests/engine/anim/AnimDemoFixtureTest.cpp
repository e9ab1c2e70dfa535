// The demo fixture: a two-state character driven by the input script's trigger. Its log shows the
// event's line, its child switches on during the action and off again when the idle state returns.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/InputScript.h"

#include "support/TestWorld.h"

namespace {

TEST(AnimDemoFixture, ScriptedTriggerPlaysTheActionOnce)
{
    test::TestWorld w;
    ASSERT_TRUE(w.loadFile(EMBERLEAP_FIXTURES_DIR "/anim_demo.json"));
    eng::InputScript script;
    std::string error;
    ASSERT_TRUE(script.loadFile(EMBERLEAP_FIXTURES_DIR "/anim_demo.script", error)) << error;

    eng::Animator* animator = w.find("/Hero")->getComponent<eng::Animator>();
    eng::Object* spark = w.find("/Hero/Spark");
    auto* body = w.find("/Hero/Body")->getComponent<eng::SpriteRenderer>();
    eng::LogCapture log;
    struct Seen {
        int actionFrom = 0, actionTo = 0, sparkOn = 0, sparkOff = 0, logged = 0;
        bool walked = false;
    } seen;
    for (int frame = 1; frame <= 80; ++frame) {
        script.apply(w.engine(), frame);
        const bool wasOn = spark->activeSelf();
        w.step(1, 0.02f);
        if (animator->stateName() == "Action") {
            seen.actionFrom = seen.actionFrom ? seen.actionFrom : frame;
            seen.actionTo = frame;
            seen.walked = seen.walked || body->sprite.path() == "hero/walk_1";
        }
        if (!wasOn && spark->activeSelf())
            seen.sparkOn = frame;
        if (wasOn && !spark->activeSelf())
            seen.sparkOff = frame;
        if (!seen.logged && log.contains("/Hero: the action clip reached its spark"))
            seen.logged = frame;
    }
    EXPECT_EQ(seen.actionFrom, 10);
    EXPECT_EQ(seen.actionTo, 39); // 0.6 s of action: frames 10 to 39
    EXPECT_EQ(seen.logged, 20);   // 0.2 s in
    EXPECT_EQ(seen.sparkOn, 20);
    EXPECT_EQ(seen.sparkOff, 40); // the idle state's entry switches it off
    EXPECT_TRUE(seen.walked);
    EXPECT_EQ(log.count("the action clip reached its spark"), 1);
    EXPECT_EQ(animator->stateName(), "Idle");
    EXPECT_FALSE(animator->isTriggerSet("Action"));
    EXPECT_TRUE(body->sprite.path() == "hero/stand_0" || body->sprite.path() == "hero/stand_1");
}

} // namespace
