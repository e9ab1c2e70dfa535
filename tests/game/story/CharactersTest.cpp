// The talking characters: the chatty one's random pick and its cut-short speech, the portrait
// characters' once-per-progress talk under their keys, the shared end flag, and the talk button.
#include "StoryFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/story/PortraitCharacter.h"
#include "game/story/ShowButton.h"
#include "game/story/TalkScript.h"
#include "game/world/ProgressKeys.h"

#include <gtest/gtest.h>
#include <set>

using game::DialogueManager;
using story::Story;

namespace {

// A chatty character at x = 0 with the given dialogues, as JSON.
std::string talker(const std::string& dialogues)
{
    // Starts with a comma because the text is appended to the fixture's list of scene objects;
    // that also allows two characters to be joined with +. The trigger box is 2 by 2, so x = -20
    // is well outside it.
    return R"(,{"name":"Talker","layer":"Trigger","components":[
        {"type":"BoxCollider","isTrigger":true,"size":[2,2]},
        {"type":"TalkScript","dialogue":)" +
           dialogues + R"(}],"children":[{"name":"SpeechPoint","position":[0,1.5]}]})";
}

// One short sentence each, so a talk is over quickly, and three entries, so the valid picks are 0
// to 2.
const char* kThreeDialogues = R"([
    {"TextPosition":"SpeechPoint","sentencesEng":["Zero"],"sentencesRus":["Ноль"]},
    {"TextPosition":"SpeechPoint","sentencesEng":["One"],"sentencesRus":["Один"]},
    {"TextPosition":"SpeechPoint","sentencesEng":["Two"],"sentencesRus":["Два"]}])";

// A portrait character at x = 10 of the given component type, wired to the panel.
std::string portraitCharacter(const char* type)
{
    // The first piece must be a std::string: adding the const char* type to a raw literal would
    // add two pointers and not compile. References take the form path:Component where a component
    // is meant, and a bare path for an object.
    return std::string(R"(,{"name":"Character","layer":"Trigger","position":[10,0],"components":[
        {"type":"BoxCollider","isTrigger":true,"size":[2,2]},
        {"type":")") +
           type + R"(","Portrait":"/Canvas/DialoguePanel/Portraits/Tutor:Animator",
         "PortraitImage":"/Canvas/DialoguePanel/Portraits/Tutor","ProDialogue":"/Canvas/DialoguePanel",
         "titleName":"/Canvas/DialoguePanel/Title:Text","DialogueText":"/Canvas/DialoguePanel/Text:Text",
         "dialogue":{"RuName":"Дедушка","EngName":"Grandpa","text":[
           {"animNum":1,"sentencesRus":"Привет","sentencesEng":"Hello"},
           {"animNum":2,"sentencesRus":"Пока","sentencesEng":"Bye"}]}}]})";
}

void moveHero(Story& s, float x)
{
    // Places the hero directly, with no walk in between, and also sets his height to 0. Zones that
    // lie higher need setPosition with a y of their own.
    s.w.find("/Player")->setPosition({x, 0, 0});
}

} // namespace

// Builds a new scene for each of 24 seeds and collects the picks. With three equal choices, the
// chance that 24 picks miss one is about 1 in 5600, and since the seeds are fixed, the outcome
// does not change from run to run.
TEST(TalkScript, PicksEachOfItsDialoguesAndTalksOncePerLoad)
{
    std::set<int> picked;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        Story s(talker(kThreeDialogues));
        // The seed must be set before the hero enters the zone, since the visit is what triggers
        // the pick.
        s.w.scene().random().seed(seed);
        auto* talk = s.w.find("/Talker")->getComponent<game::TalkScript>();
        moveHero(s, 0);
        s.step(2);
        ASSERT_TRUE(talk->start);
        ASSERT_GE(talk->randomNumber, 0);
        ASSERT_LT(talk->randomNumber, 3);
        picked.insert(talk->randomNumber);
        if (seed == 1) {
            const int first = talk->randomNumber;
            // The first talk has to be over before the second visit; otherwise manager->start
            // would still be true from the first one.
            EXPECT_TRUE(s.stepUntil([&] { return !s.manager->start; }, 300));
            moveHero(s, -20);
            s.step(2);
            moveHero(s, 0);
            s.step(2);
            EXPECT_FALSE(s.manager->start) << "a second visit in the same load starts nothing";
            EXPECT_EQ(talk->randomNumber, first);
        }
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
}

TEST(TalkScript, WalkingAwayCutsTheDialogueAfterItsSentence)
{
    Story s(talker(R"([{"TextPosition":"SpeechPoint","sentencesEng":["First words","Never said"]}])"));
    moveHero(s, 0);
    // Long enough to have begun typing and too short to finish, so the hero leaves in the middle
    // of the first sentence.
    s.step(8);
    ASSERT_TRUE(s.manager->start);
    moveHero(s, -20);
    s.step(2);
    // Leaving the zone only raises the flag; the manager goes on typing and ends by itself once
    // the sentence is done.
    EXPECT_TRUE(DialogueManager::endDialogue);
    // The sentence finishes, holds two seconds and fades; 0.8 s after that the flag is down again.
    ASSERT_TRUE(s.stepUntil([&] { return !s.manager->start; }, 300));
    EXPECT_EQ(s.speech->text, "First words");
    s.step(1);
    EXPECT_TRUE(s.animator("/Speech/Text")->isInState("Faded"));
    // The flag is still up 36 steps after the end and down after 46, which brackets the delay
    // without depending on the exact frame.
    s.step(35);
    EXPECT_TRUE(DialogueManager::endDialogue);
    s.step(10);
    EXPECT_FALSE(DialogueManager::endDialogue);
    // Waits well past the point where a second sentence would have begun to replace the first.
    s.step(100);
    EXPECT_EQ(s.speech->text, "First words");
}

TEST(TalkScript, NoDialoguesIsAnErrorLineAndNoCrash)
{
    std::vector<std::string> errors;
    Story s(talker("[]"));
    // Installed after the scene is built, so only errors from the visit count. setSink returns the
    // sink it replaces.
    auto previous = eng::Log::setSink([&](eng::LogLevel level, std::string_view l) {
        if (level == eng::LogLevel::Error)
            errors.emplace_back(l);
    });
    moveHero(s, 0);
    s.step(5);
    // Restored before the ASSERT, which may leave the function: the sink refers to the local
    // errors vector and must not outlive it.
    eng::Log::setSink(previous);
    // Five steps in the zone give one error, not one per frame, and it names the object at fault.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/Talker"), std::string::npos) << errors[0];
    EXPECT_FALSE(s.manager->start);
}

TEST(PortraitCharacter, TalksOnceAndRemembersItUnderItsKey)
{
    struct Case {
        const char* type;
        game::IntKey key;
    };
    // The three types share one course of events and differ in the key they store, so each runs
    // through the same steps in a scene of its own.
    for (Case c :
         {Case{"CatTutor", game::keys::TutorCompleted}, Case{"RezzettaScript", game::keys::ImpettaCompleted},
          Case{"RealRezettaDialogue", game::keys::RezettaCompleted}}) {
        SCOPED_TRACE(c.type);
        Story s(portraitCharacter(c.type));
        eng::Object* panel = s.w.find("/Canvas/DialoguePanel");
        eng::Object* face = s.w.find("/Canvas/DialoguePanel/Portraits/Tutor");
        auto* title = s.w.find("/Canvas/DialoguePanel/Title")->getComponent<eng::Text>();
        moveHero(s, 10);
        s.step(2);
        // The panel opens at once with the title and no text; the face and the first line follow 0.5 s later.
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(title->text, "Grandpa");
        EXPECT_TRUE(s.panelText->text.empty());
        EXPECT_FALSE(face->activeSelf());
        // After two steps the panel is open but the talk has not begun, so nothing is stored yet.
        // With the next 24 steps the opening delay is over.
        EXPECT_EQ(game::get(s.w.prefs(), c.key), 0);
        s.step(24);
        EXPECT_TRUE(face->activeSelf());
        EXPECT_TRUE(s.hero->Stunned);
        EXPECT_EQ(game::get(s.w.prefs(), c.key), 1) << "stored when the talk starts";
        ASSERT_TRUE(s.stepUntil([&] { return !s.manager->start; }, 600));
        EXPECT_FALSE(s.hero->Stunned);
        // The panel outlasts the dialogue: it is still open 38 steps after the end and gone after
        // 42, together with the face.
        s.step(38);
        EXPECT_TRUE(panel->activeSelf());
        s.step(4);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(face->activeSelf());
        // Back in the zone: nothing more.
        moveHero(s, -20);
        s.step(2);
        moveHero(s, 10);
        // The first visit needed 26 steps to start talking, so 30 would be enough to show a second
        // talk.
        s.step(30);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(s.manager->start);
    }
}

TEST(PortraitCharacter, AKeyAlreadySetKeepsItSilent)
{
    // The callback sets the key while the story is being built. It has to come before the
    // character reads its key, as DialogueCompleted is already 1 here without a single step.
    Story s(portraitCharacter("CatTutor"), true,
            [](test::TestWorld& w) { game::set(w.prefs(), game::keys::TutorCompleted, 1); });
    EXPECT_EQ(s.w.find("/Character")->getComponent<game::CatTutor>()->DialogueCompleted, 1);
    moveHero(s, 10);
    s.step(60);
    EXPECT_FALSE(s.w.find("/Canvas/DialoguePanel")->activeSelf());
    EXPECT_FALSE(s.manager->start);
    EXPECT_FALSE(s.hero->Stunned);
}

TEST(PortraitCharacter, LanguageOfTheTitle)
{
    Story s(portraitCharacter("RealRezettaDialogue"));
    // Changed after the scene is built and before the visit, so the title has to take its language
    // when the talk opens.
    s.setLanguage("ru");
    moveHero(s, 10);
    s.step(2);
    EXPECT_EQ(s.w.find("/Canvas/DialoguePanel/Title")->getComponent<eng::Text>()->text, "Дедушка");
    ASSERT_TRUE(s.stepUntil([&] { return s.panelText->text == "Привет"; }, 100));
}

TEST(TalkingCharacters, TheSharedEndFlagIsEveryonesEnd)
{
    // The chatty character has talked; a portrait talk then runs and ends. The portrait character
    // takes the end as its own and closes; the chatty one lowers the flag 0.8 s later.
    Story s(talker(R"([{"TextPosition":"SpeechPoint","sentencesEng":["Hi"]}])") +
            portraitCharacter("CatTutor"));
    moveHero(s, 0);
    ASSERT_TRUE(s.stepUntil([&] { return !s.manager->start; }, 300));
    // Long enough for the chatty character to lower the flag after its own talk, so the portrait
    // talk starts with the flag down.
    s.step(50);
    EXPECT_FALSE(DialogueManager::endDialogue);
    moveHero(s, 10);
    s.step(30);
    // isPro tells a portrait dialogue from a floating one, so this makes sure that the talk now
    // running is the tutor's.
    ASSERT_TRUE(s.manager->isPro);
    ASSERT_TRUE(s.stepUntil([&] { return !s.manager->start; }, 600));
    auto* tutor = s.w.find("/Character")->getComponent<game::CatTutor>();
    s.step(1);
    EXPECT_EQ(tutor->DialogueCompleted, 1);
    s.step(45);
    // endDialogue is a static shared by all the characters. The chatty one reacts to the flag
    // although the talk was not its own, and lowers it within the 46 steps counted here.
    EXPECT_FALSE(DialogueManager::endDialogue) << "lowered by the chatty character";
    EXPECT_FALSE(s.w.find("/Canvas/DialoguePanel")->activeSelf());
}

TEST(ShowButton, ShowsTheButtonInTheZoneUnlessSwitchedOff)
{
    Story s(R"(,{"name":"Button","active":false},
        {"name":"Zone","layer":"Trigger","position":[5,2],"components":[
          {"type":"BoxCollider","isTrigger":true,"size":[2,2]},{"type":"ShowButton","DialogueButton":"/Button"}]})");
    eng::Object* button = s.w.find("/Button");
    auto* show = s.w.find("/Zone")->getComponent<game::ShowButton>();
    // The zone is centred at height 2 and spans 1 to 3, so moveHero, which puts the hero at height
    // 0, does not serve here.
    s.w.find("/Player")->setPosition({5, 1.5f, 0});
    s.step(2);
    EXPECT_TRUE(button->activeSelf());
    // The button has no position in the scene text; showing it also moves it to the zone's own
    // place.
    EXPECT_FLOAT_EQ(button->position().x, 5);
    EXPECT_FLOAT_EQ(button->position().y, 2);
    moveHero(s, -20);
    s.step(2);
    EXPECT_FALSE(button->activeSelf());
    // After this, entering the zone no longer shows the button, and leaving it changes nothing
    // either.
    show->OffDialog();
    s.w.find("/Player")->setPosition({5, 1.5f, 0});
    s.step(2);
    EXPECT_FALSE(button->activeSelf());
    moveHero(s, -20);
    s.step(2);
    EXPECT_FALSE(button->activeSelf());
}

TEST(CatTutor, SleepsUntilTheTalkAndFallsAsleepAfterIt)
{
    // The shipped tutor, lesson and all.
    Story s(R"(,{"prefab":"prefabs/cat_tutor.json","position":[10,0]})");
    eng::Animator* body = s.animator("/CatTutor/Body");
    s.step(5);
    EXPECT_TRUE(body->isInState("Sleep"));
    moveHero(s, 10.5f);
    s.step(30);
    EXPECT_TRUE(body->isInState("Awake"));
    s.step(60);
    EXPECT_TRUE(body->isInState("Awake")) << "a stale Sleep does not send him back to sleep";
    // The shipped lesson is far longer than the two-line test dialogue, hence the high limit; the
    // wait stops as soon as the talk ends.
    ASSERT_TRUE(s.stepUntil([&] { return !s.manager->start; }, 6000));
    s.step(2);
    EXPECT_TRUE(body->isInState("Sleep"));
    EXPECT_EQ(game::get(s.w.prefs(), game::keys::TutorCompleted), 1);
}
