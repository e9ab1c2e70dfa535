// The typewriter: letters and their sound, the two-second hold, languages, the portrait's
// expressions, holding jump, ending from outside, a second start, pause and a missing catalogue.
#include "StoryFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"

#include <gtest/gtest.h>

using story::plain;
using story::portrait;
using story::Story;

namespace {

// Compares the whole text, so "ab c" does not count as "ab cde", and a single letter matches only
// while a line has just begun.
bool typed(const eng::Text* t, const std::string& s)
{
    return t->text == s;
}

} // namespace

TEST(DialogueManager, PlainSentenceTypesEveryLetterAndSoundsAllButTheSpace)
{
    Story s;
    s.manager->StartDialogue(plain(s.w.find("/Anchor"), {"ab cde"}));
    EXPECT_TRUE(s.manager->start);
    EXPECT_TRUE(s.speech->text.empty());
    ASSERT_TRUE(s.stepUntil([&] { return typed(s.speech, "ab cde"); }, 40));
    // Six characters are typed and the space makes no sound, which leaves five.
    EXPECT_EQ(s.sounds, 5);
    // Complete, it stays two seconds, then the dialogue ends and the text fades.
    s.step(95);
    // 95 steps after the last letter the hold must still run, and after 105 it must be over: the
    // two checks bracket it from both sides.
    EXPECT_TRUE(s.manager->start);
    s.step(10);
    EXPECT_FALSE(s.manager->start);
    EXPECT_TRUE(game::DialogueManager::endDialogue);
    s.step(1);
    EXPECT_TRUE(s.animator("/Speech/Text")->isInState("Faded"));
}

TEST(DialogueManager, FloatingTextFollowsItsAnchor)
{
    Story s;
    eng::Object* anchor = s.w.find("/Anchor");
    s.manager->StartDialogue(plain(anchor, {"Hello there"}));
    // Checked before any step, since the text must be at its anchor from the start and not jump
    // there a frame later.
    EXPECT_FLOAT_EQ(s.speech->object().position().x, 3);
    EXPECT_FLOAT_EQ(s.speech->object().position().y, 4);
    anchor->setPosition({-2, 7, 0});
    s.step(1);
    EXPECT_FLOAT_EQ(s.speech->object().position().x, -2);
    EXPECT_FLOAT_EQ(s.speech->object().position().y, 7);
    // The animator needs a frame after the start to arrive in its state, so the fade-in is checked
    // only now.
    s.step(1);
    EXPECT_TRUE(s.animator("/Speech/Text")->isInState("Shown"));
}

TEST(DialogueManager, LanguageIsChosenAtEachStart)
{
    struct Case {
        const char* language;
        const char* expected;
        int sounds; // letters, not bytes: "Да нет" has five letters and a space
    };
    // German has no sentences of its own and falls back to English. "Да нет" is 11 bytes in UTF-8,
    // so a count by bytes would give too many sounds.
    for (Case c : {Case{"en", "Yes no", 5}, Case{"ru", "Да нет", 5}, Case{"de", "Yes no", 5}}) {
        SCOPED_TRACE(c.language);
        Story s;
        s.setLanguage(c.language);
        s.manager->StartDialogue(plain(s.w.find("/Anchor"), {"Yes no"}, {"Да нет"}));
        ASSERT_TRUE(s.stepUntil([&] { return typed(s.speech, c.expected); }, 40)) << s.speech->text;
        EXPECT_EQ(s.sounds, c.sounds);
    }
    // The same manager switches when the language changes between two dialogues.
    Story s;
    s.setLanguage("ru");
    s.manager->StartProDialogue(portrait({{0, "Привет", "Hi"}}), {});
    // The first dialogue must be over before the second start, because a start during a running
    // dialogue only ends it.
    ASSERT_TRUE(s.stepUntil([&] { return !s.manager->start; }, 400));
    s.setLanguage("en");
    s.manager->StartProDialogue(portrait({{0, "Привет", "Hi"}}), {});
    EXPECT_TRUE(s.stepUntil([&] { return typed(s.panelText, "Hi"); }, 40));
}

TEST(DialogueManager, PortraitDialogueHoldsTheHeroAndShowsEachExpression)
{
    Story s;
    eng::Animator* face = s.animator("/Canvas/DialoguePanel/Portraits/Tutor");
    // No character component opens the panel here, so the test switches on the panel and the
    // portrait itself before their animators are checked.
    s.w.find("/Canvas/DialoguePanel")->setActive(true);
    s.w.find("/Canvas/DialoguePanel/Portraits/Tutor")->setActive(true);
    auto* body = s.w.find("/Player")->getComponent<eng::Body2D>();
    body->setVelocity({3, -1});
    s.manager->StartProDialogue(portrait({{3, "", "One"}, {1, "", "Two"}}), face);
    EXPECT_TRUE(s.hero->Stunned);
    EXPECT_FLOAT_EQ(body->velocity().x, 0) << "a walk in progress stops";
    // Only the horizontal speed is cleared; a hero in the air keeps falling.
    EXPECT_FLOAT_EQ(body->velocity().y, -1);
    s.step(1);
    EXPECT_TRUE(face->isInState("3"));
    // "T" alone means that the second line has just begun, the moment its expression has to
    // replace the first. The number in the dialogue is also the name of the animator state.
    ASSERT_TRUE(s.stepUntil([&] { return typed(s.panelText, "T"); }, 200));
    s.step(1);
    EXPECT_TRUE(face->isInState("1"));
    ASSERT_TRUE(s.stepUntil([&] { return !s.manager->start; }, 200));
    EXPECT_FALSE(s.hero->Stunned);
    s.step(1);
    EXPECT_TRUE(face->isInState("End"));
    EXPECT_TRUE(s.animator("/Canvas/DialoguePanel")->isInState("Closing"));
}

TEST(DialogueManager, HoldingJumpFinishesAPortraitLineAndTheNextTypesAfterRelease)
{
    Story s;
    s.manager->StartProDialogue(portrait({{0, "", "A long first line"}, {0, "", "Second line"}}), {});
    s.step(3);
    EXPECT_EQ(s.panelText->text, "A");
    s.holdJump(true);
    // Typing gives one letter every three steps, so four steps would add two at most; the 17
    // characters can be complete only because jump is held.
    s.step(4);
    EXPECT_EQ(s.panelText->text, "A long first line");
    // The hold of two seconds still follows; the next line types letter by letter once jump is up.
    s.step(80);
    EXPECT_EQ(s.panelText->text, "A long first line");
    // Released while the hold still runs, so the next line begins with jump up. Six steps after
    // its first letter it has two more, the normal pace.
    s.holdJump(false);
    ASSERT_TRUE(s.stepUntil([&] { return typed(s.panelText, "S"); }, 60));
    s.step(6);
    EXPECT_EQ(s.panelText->text, "Sec");
}

TEST(DialogueManager, HoldingJumpDuringAPlainDialogueChangesNothing)
{
    Story s;
    s.manager->StartDialogue(plain(s.w.find("/Anchor"), {"Slowly now"}));
    s.holdJump(true);
    // Two letters in six steps is the usual pace; unlike in a portrait dialogue, jump does not
    // finish the line.
    s.step(6);
    EXPECT_EQ(s.speech->text, "Sl");
    s.step(3);
    EXPECT_EQ(s.speech->text, "Slo");
}

TEST(DialogueManager, EndAskedDuringAPlainSentenceLetsItFinishAndHold)
{
    Story s;
    s.manager->StartDialogue(plain(s.w.find("/Anchor"), {"First", "Never shown"}));
    s.step(4);
    // Raises the shared flag directly, as a character does when the hero leaves its zone, four
    // steps into the first sentence.
    game::DialogueManager::endDialogue = true;
    ASSERT_TRUE(s.stepUntil([&] { return typed(s.speech, "First"); }, 40));
    s.step(95);
    EXPECT_TRUE(s.manager->start);
    s.step(10);
    EXPECT_FALSE(s.manager->start);
    EXPECT_EQ(s.speech->text, "First");
    // Long enough for a second sentence to show itself if one were still to come.
    s.step(200);
    EXPECT_EQ(s.speech->text, "First");
}

TEST(DialogueManager, StartingWhileOneIsLoadedEndsItAtOnce)
{
    // A portrait line being typed stops after its current letter; the new call only ends.
    Story s;
    eng::Animator* face = s.animator("/Canvas/DialoguePanel/Portraits/Tutor");
    s.w.find("/Canvas/DialoguePanel")->setActive(true);
    s.w.find("/Canvas/DialoguePanel/Portraits/Tutor")->setActive(true);
    s.manager->StartProDialogue(portrait({{0, "", "Interrupted line"}}), face);
    s.step(5);
    const std::string before = s.panelText->text;
    s.manager->StartProDialogue(portrait({{2, "", "New"}}), face);
    EXPECT_FALSE(s.manager->start);
    EXPECT_FALSE(s.hero->Stunned);
    s.step(1);
    EXPECT_TRUE(face->isInState("End"));
    s.step(200);
    // The letter already under way may still appear, so one more than before is allowed. The line
    // is plain ASCII, where size() counts letters.
    EXPECT_LE(s.panelText->text.size(), before.size() + 1);
    EXPECT_EQ(s.panelText->text.find("New"), std::string::npos);

    // A plain sentence being typed finishes, holds, and the end runs a second time.
    Story p;
    p.manager->StartDialogue(plain(p.w.find("/Anchor"), {"Going on"}));
    p.step(4);
    p.manager->StartDialogue(plain(p.w.find("/Anchor"), {"Other"}));
    // start drops within the call, although the old sentence is still being typed and then held.
    EXPECT_FALSE(p.manager->start);
    ASSERT_TRUE(p.stepUntil([&] { return typed(p.speech, "Going on"); }, 60));
    // Lowered by hand so that finding it raised later can only mean that the end ran a second
    // time.
    game::DialogueManager::endDialogue = false;
    p.step(110);
    EXPECT_TRUE(game::DialogueManager::endDialogue) << "the closing steps end the dialogue again";
    EXPECT_EQ(p.speech->text, "Going on");
    // The second fade leaves nothing behind: the next dialogue stays on screen.
    p.manager->StartDialogue(plain(p.w.find("/Anchor"), {"Next one"}));
    p.step(10);
    EXPECT_TRUE(p.animator("/Speech/Text")->isInState("Shown"));
}

TEST(DialogueManager, TypingStandsStillWhileTheGameIsPaused)
{
    Story s;
    s.manager->StartDialogue(plain(s.w.find("/Anchor"), {"Paused"}));
    s.step(3);
    EXPECT_EQ(s.speech->text, "P");
    // Typing waits in game time, so at scale 0 even 300 steps add no letter. Back at scale 1, the
    // usual three steps bring the next one.
    s.w.scene().time().setTimeScale(0);
    s.step(300);
    EXPECT_EQ(s.speech->text, "P");
    EXPECT_TRUE(s.manager->start);
    s.w.scene().time().setTimeScale(1);
    s.step(3);
    EXPECT_EQ(s.speech->text, "Pa");
}

TEST(DialogueManager, NoSentencesInTheChosenLanguageEndsAtOnce)
{
    Story s;
    s.setLanguage("ru");
    s.manager->StartDialogue(plain(s.w.find("/Anchor"), {"Only English"}));
    // No English fallback here, unlike for an unknown language: Russian was chosen and its list is
    // empty, so the dialogue ends within the call, before any step.
    EXPECT_FALSE(s.manager->start);
    EXPECT_TRUE(game::DialogueManager::endDialogue);
    s.step(20);
    EXPECT_TRUE(s.speech->text.empty());
}

TEST(DialogueManager, MissingCatalogueIsReportedAndTypingStillWorks)
{
    std::vector<std::string> lines;
    // Installed before the Story is built, because the missing catalogue is logged during its
    // construction.
    auto previous = eng::Log::setSink([&](eng::LogLevel, std::string_view l) { lines.emplace_back(l); });
    Story s("", false);
    // The sink refers to the local lines vector, so it is taken out before anything below can
    // leave the function.
    eng::Log::setSink(previous);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No_Sounds_manager"), lines.end());
    s.manager->StartDialogue(plain(s.w.find("/Anchor"), {"Hush"}));
    EXPECT_TRUE(s.stepUntil([&] { return typed(s.speech, "Hush"); }, 40));
}
