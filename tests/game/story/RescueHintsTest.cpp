// The rescues tell how they are done: the mage asks for the watering can, the frozen fox and the
// caged owl say how they are freed, each once a load when the hero comes near.
#include "game/story/DialogueManager.h"
#include "game/story/TalkScript.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(RescueHints, EachCompanionAndTheMageHintAtTheirRescueWhenTheHeroComesNear)
{
    struct Case {
        const char* hint;
        const char* firstWords; // of the English line
    } cases[] = {
        {"/Rescues/GoldenFlower/Hint", "My golden flower"},
        {"/Rescues/RezzettaIceBlock/Hint", "Brr"},
        {"/Rescues/AstralCage/Cage/Hint", "Hoo!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        test::TestWorld w;
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow("rescueroom", error)) << error;
        w.step(2);
        eng::Object* hint = w.find(c.hint);
        ASSERT_NE(hint, nullptr);
        auto* talk = hint->getComponent<game::TalkScript>();
        ASSERT_NE(talk, nullptr);
        ASSERT_FALSE(talk->dialogue.empty());
        EXPECT_EQ(talk->dialogue[0].sentencesEng.at(0).rfind(c.firstWords, 0), 0u);
        EXPECT_FALSE(talk->start);
        w.find("/Player")->setPosition(hint->position() + eng::Vec3(0, 0.5f, 0));
        w.step(3);
        EXPECT_TRUE(talk->start) << "the hero in its zone starts the hint";
        auto* manager = w.scene().findObjectOfType<game::DialogueManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(manager->start);
    }
}

} // namespace
