// The death screen and the final statistics: typing letter by letter on game time, the language of
// the texts, and the best-time rule.
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/world/FinalStats.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimerCountdown.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Drives two text screens through a scene in which both start inactive, and compares the UI texts,
// the stored record and the exit button with what is expected. A test sets the language, the store
// and the run clock first, then activates a screen and steps frames, so the typing begins from
// known inputs. The timing tests count frames of this length, and the record table runs long
// enough to see every line finished. The run clock is static and carries over between tests, so
// tests that depend on it set both of its parts.
constexpr float kDt = 0.02f;

const char* kScene = R"({"version":1,"objects":[
    {"prefab":"prefabs/audio_manager.json","name":"AudioManager"},
    {"name":"Sentence","components":[{"type":"Text","text":""}]},
    {"name":"Dead","active":false,"components":[{"type":"DeadStats","Sounds":"/AudioManager",
        "TextTime":"/Sentence:Text","sentence":"Up again.","sentenceRu":"Ещё раз, ёж."}]},
    {"name":"Time","components":[{"type":"Text"}]},
    {"name":"Fails","components":[{"type":"Text"}]},
    {"name":"Congrats","components":[{"type":"Text"}]},
    {"name":"Record","components":[{"type":"Text"}]},
    {"name":"Exit","active":false},
    {"name":"Final","active":false,"components":[{"type":"FinalStats","Sounds":"/AudioManager",
        "TextTime":"/Time:Text","TextFails":"/Fails:Text","TextCongrats":"/Congrats:Text",
        "RecordTime":"/Record:Text","ExitButton":"/Exit","CongratsEng":"Top!","CongratsRu":"Вершина!"}]}]})";

// Gives each test a fresh world with the scene already loaded, plus short helpers for the
// language, the texts and the passing of time.
struct Screens : ::testing::Test {
    test::TestWorld w;
    void SetUp() override { w.load(kScene); }
    void language(const char* code) { w.scene().service<eng::Platform>()->setLanguage(code); }
    std::string text(const char* path) { return w.find(path)->getComponent<eng::Text>()->text; }
    // Adding 0.5 rounds to the nearest whole frame, as the cast alone would cut off. 0.12 s gives
    // 6 frames, and 0.09 s gives 5, which is really 0.10 s. It relies on the default frame of
    // step() being as long as kDt.
    void seconds(double s) { w.step(int(s / kDt + 0.5)); }
};

TEST_F(Screens, DeathScreenTypesOneWholeCharacterAtATimeInTheLanguageOfTheTexts)
{
    struct Case {
        const char* lang;
        std::string sentence;
    };
    // The third case has no text of its own in the scene and falls back to the English one.
    for (const Case& c : {Case{"en", "Up again."}, Case{"ru", "Ещё раз, ёж."}, Case{"de", "Up again."}}) {
        SCOPED_TRACE(c.lang);
        // A new world for each language, so the typing starts from an empty sentence each time.
        test::TestWorld local;
        local.load(kScene);
        local.scene().service<eng::Platform>()->setLanguage(c.lang);
        local.find("/Dead")->setActive(true);
        // A reference to the component's own string, so it shows the new length after each step
        // without another lookup.
        std::string& typed = local.find("/Sentence")->getComponent<eng::Text>()->text;
        size_t last = 0;
        int grew = 0;
        // The limit of 400 frames, 8 s, ends the loop if the typing stalls; the comparison after
        // it then fails.
        for (int frame = 0; frame < 400 && typed.size() < c.sentence.size(); ++frame) {
            local.step(1, kDt);
            ASSERT_EQ(typed, c.sentence.substr(0, typed.size()));
            if (typed.size() < c.sentence.size()) {
                // In UTF-8 a byte of the form 10xxxxxx continues a character. If the next byte
                // still to be typed has that form, the text so far ends inside a character.
                ASSERT_NE(c.sentence[typed.size()] & 0xC0, 0x80) << "a character cut in half";
            }
            if (typed.size() != last) {
                ++grew;
                last = typed.size();
            }
        }
        EXPECT_EQ(typed, c.sentence);
        size_t chars = 0;
        // Counts the bytes that begin a character. The Russian sentence has 20 bytes but 12
        // characters, so it must grow in 12 frames; two characters in one frame would make the
        // count too low.
        for (unsigned char ch : c.sentence)
            chars += (ch & 0xC0) != 0x80;
        EXPECT_EQ(size_t(grew), chars) << "one character per step of the typing";
    }
}

TEST_F(Screens, DeathScreenTypesAboutOneLetterEveryTenthOfASecondAndStopsWhilePaused)
{
    w.find("/Dead")->setActive(true);
    seconds(0.09);
    EXPECT_EQ(text("/Sentence"), "");
    // Two more frames, 0.14 s in total, bring the first letter.
    seconds(0.03);
    EXPECT_EQ(text("/Sentence"), "U");
    w.scene().time().setTimeScale(0);
    // A hundred frames pass with the scale at 0, time enough for the whole sentence if the typing
    // ran on real time.
    seconds(2);
    EXPECT_EQ(text("/Sentence"), "U") << "typing waits on game time";
    w.scene().time().setTimeScale(1);
    seconds(0.12);
    EXPECT_EQ(text("/Sentence"), "Up");
}

// One finished run against one stored record. The stored values expected afterwards are whole
// numbers, since the clock's seconds are rounded before they are compared and saved.
struct RecordCase {
    const char* name;
    float recordMin, recordSec; // stored before; 0 and 0: no record
    float minutes, seconds;     // the run clock
    const char* timeLine;
    float storedMin, storedSec;
    const char* bestLine;
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

// Separate from Screens because a parameterised test needs its own base class; the test therefore
// loads the scene itself.
struct Records : ::testing::TestWithParam<RecordCase> {};

TEST_P(Records, KeepTheBestTimeOnlyWhenBeaten)
{
    const RecordCase& c = GetParam();
    test::TestWorld w;
    w.load(kScene);
    game::set(w.prefs(), game::keys::RecordMin, c.recordMin);
    game::set(w.prefs(), game::keys::RecordSec, c.recordSec);
    game::set(w.prefs(), game::keys::Fail, 4);
    game::TimerCountdown::minutes = c.minutes;
    game::TimerCountdown::seconds = c.seconds;
    w.find("/Final")->setActive(true);
    // 12 s of frames, enough for all three lines, the record line and the exit button.
    w.step(600);
    EXPECT_FLOAT_EQ(game::get(w.prefs(), game::keys::RecordMin), c.storedMin);
    EXPECT_FLOAT_EQ(game::get(w.prefs(), game::keys::RecordSec), c.storedSec);
    EXPECT_EQ(w.find("/Record")->getComponent<eng::Text>()->text, c.bestLine);
    EXPECT_EQ(w.find("/Time")->getComponent<eng::Text>()->text, c.timeLine);
    EXPECT_EQ(w.find("/Fails")->getComponent<eng::Text>()->text, "Fails: 4");
    EXPECT_EQ(w.find("/Congrats")->getComponent<eng::Text>()->text, "Top!");
    EXPECT_TRUE(w.find("/Exit")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Records,
    ::testing::Values(
        RecordCase{"FirstRunEver", 0, 0, 12, 7.2f, "Time: 12:07", 12, 7, "Best Time: 12:07"},
        RecordCase{"FewerMinutes", 10, 30, 9, 58, "Time: 9:58", 9, 58, "Best Time: 9:58"},
        RecordCase{"SixtySecondsCarry", 10, 30, 3, 59.5f, "Time: 4:00", 4, 0, "Best Time: 4:00"},
        RecordCase{"OneDigitSeconds", 10, 30, 4, 8, "Time: 4:08", 4, 8, "Best Time: 4:08"},
        RecordCase{"AnOldStoredSixtyReadsCarried", 3, 60, 5, 0, "Time: 5:00", 3, 60, "Best Time: 4:00"},
        RecordCase{"SameMinuteFewerSeconds", 3, 20, 3, 19, "Time: 3:19", 3, 19, "Best Time: 3:19"},
        RecordCase{"Tie", 3, 20, 3, 20.4f, "Time: 3:20", 3, 20, "Best Time: 3:20"},
        RecordCase{"SlowerSeconds", 3, 20, 3, 21, "Time: 3:21", 3, 20, "Best Time: 3:20"},
        RecordCase{"HalfRoundsToEven", 3, 20, 4, 4.5f, "Time: 4:04", 3, 20, "Best Time: 3:20"},
        RecordCase{"ZeroRunReadsAsNoRecord", 0, 0, 0, 0.4f, "Time: 0:00", 0, 0, "Best Time: 0:00"},
        RecordCase{"HundredMinutes", 0, 0, 100, 1, "Time: 100:01", 100, 1, "Best Time: 100:01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screens, FinalStatisticsTypeTheirLinesTwoAndThreeSecondsApartInTheLanguageOfTheTexts)
{
    language("ru");
    game::TimerCountdown::minutes = 1;
    game::TimerCountdown::seconds = 5;
    game::set(w.prefs(), game::keys::Fail, 2);
    w.find("/Final")->setActive(true);
    // Line 1, "Time: 1:05", is 10 characters of 0.06 s (and a frame) each, done by about 0.8 s; line 2
    // begins 2 s later, line 3 3 s after that.
    seconds(0.9);
    EXPECT_EQ(text("/Time"), "Time: 1:05");
    seconds(1.6); // 2.5 s
    EXPECT_EQ(text("/Fails"), "");
    seconds(0.4); // 2.9 s
    EXPECT_NE(text("/Fails"), "");
    seconds(2.6); // 5.5 s
    EXPECT_EQ(text("/Fails"), "Fails: 2");
    EXPECT_EQ(text("/Congrats"), "");
    seconds(0.5); // 6.0 s
    EXPECT_NE(text("/Congrats"), "");
    seconds(10);
    EXPECT_EQ(text("/Time"), "Time: 1:05") << "nothing typed twice";
    EXPECT_EQ(text("/Fails"), "Fails: 2");
    EXPECT_EQ(text("/Congrats"), "Вершина!");
}

TEST(FinalStatsRule, ATieIsNotANewRecordAndZeroMeansNone)
{
    // The stored record comes first, then the new run, each as minutes and seconds.
    EXPECT_FALSE(game::FinalStats::isNewRecord(5, 10, 5, 10));
    // With 0:0 stored even 99:59 counts as a record.
    EXPECT_TRUE(game::FinalStats::isNewRecord(0, 0, 99, 59));
    EXPECT_TRUE(game::FinalStats::isNewRecord(0, 30, 0, 29));
    EXPECT_FALSE(game::FinalStats::isNewRecord(0, 30, 1, 0));
}

} // namespace
