#include "game/world/FinalStats.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundCatalogue.h"
#include "game/menu/LanguageRule.h"
#include "game/run/RunEnd.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimerCountdown.h"

namespace game {

namespace {
constexpr double kLetterSeconds = 0.06;
constexpr double kNextLineSeconds = 2;
constexpr double kCongratsSeconds = 3;

// The cast drops the fraction, so 42.0 becomes "42", where std::to_string on the float would give
// "42.000000".
std::string wholeNumber(float v)
{
    return std::to_string(long(v));
}
} // namespace

void FinalStats::describe(eng::TypeBuilder<FinalStats>& t)
{
    t.readOnly<std::string>("minutes", [](const FinalStats& c) { return c.minutes; });
    t.readOnly<std::string>("seconds", [](const FinalStats& c) { return c.seconds; });
    t.readOnly<std::string>("fails", [](const FinalStats& c) { return c.fails; });
    t.readOnly<float>("recordSec", [](const FinalStats& c) { return c.recordSec; });
    t.readOnly<float>("recordMin", [](const FinalStats& c) { return c.recordMin; });
    t.field("Sounds", &FinalStats::Sounds);
    t.field("TextTime", &FinalStats::TextTime).field("TextFails", &FinalStats::TextFails);
    t.field("TextCongrats", &FinalStats::TextCongrats);
    t.field("CongratsRu", &FinalStats::CongratsRu).field("CongratsEng", &FinalStats::CongratsEng);
    t.field("RecordTime", &FinalStats::RecordTime).field("ExitButton", &FinalStats::ExitButton);
    t.field("RuTime", &FinalStats::RuTime).field("EngTime", &FinalStats::EngTime);
    t.field("RuFails", &FinalStats::RuFails).field("EngFails", &FinalStats::EngFails);
    t.field("RuBestTime", &FinalStats::RuBestTime).field("EngBestTime", &FinalStats::EngBestTime);
    t.readOnly<bool>("next", [](const FinalStats& c) { return c.next; });
    t.readOnly<bool>("Congr", [](const FinalStats& c) { return c.Congr; });
    t.method("StartDialogue", &FinalStats::StartDialogue);
    t.method("StartCountFails", &FinalStats::StartCountFails);
    t.method("StartCongrats", &FinalStats::StartCongrats);
}

bool FinalStats::isNewRecord(float recordMin, float recordSec, float m, float s)
{
    if (recordMin == 0 && recordSec == 0)
        return true;
    // Minutes decide first and seconds only break a tie: against a best of 5:30, a run of 5:29
    // wins because 30 > 29, while 6:10 loses although its seconds are lower.
    return recordMin > m || (recordMin == m && recordSec > s);
}

void FinalStats::onStart()
{
    if (eng::Object* exit = ExitButton.get())
        exit->setActive(true);
    // The run's time rounded to whole seconds and carried: 3 min 59.5 s is 4:00, never 3:60.
    run = roundedClock(TimerCountdown::minutes, TimerCountdown::seconds);
    const float s = float(run.seconds);
    const float m = float(run.minutes);
    seconds = wholeNumber(s);
    minutes = wholeNumber(m);
    fails = std::to_string(get(prefs(), keys::Fail));
    recordSec = get(prefs(), keys::RecordSec);
    recordMin = get(prefs(), keys::RecordMin);
    // An assisted run never replaces the best; a run that does also leaves its splits and ghost.
    if (endRun(scene(), isNewRecord(recordMin, recordSec, m, s))) {
        set(prefs(), keys::RecordSec, s);
        set(prefs(), keys::RecordMin, m);
        recordSec = s;
        recordMin = m;
    }
    if (eng::Text* record = RecordTime.get())
        record->text =
            (isRussian(scene()) ? RuBestTime : EngBestTime) + clockText(roundedClock(recordMin, recordSec));
    StartDialogue();
}

void FinalStats::StartDialogue()
{
    if (AudioManager* s = Sounds.get())
        s->StopMusic("Taker");
    startRoutine(TypeLine((isRussian(scene()) ? RuTime : EngTime) + clockText(run)));
}

void FinalStats::StartCountFails()
{
    next = true;
    startRoutine(TypeLine((isRussian(scene()) ? RuFails : EngFails) + fails));
}

void FinalStats::StartCongrats()
{
    Congr = true;
    startRoutine(TypeLine(isRussian(scene()) ? CongratsRu : CongratsEng));
}

void FinalStats::append(std::string_view character)
{
    // The flags at the moment of appending choose the line.
    auto add = [&](const eng::Ref<eng::Text>& line) {
        if (eng::Text* t = line.get())
            t->text.append(character);
    };
    if (!next)
        add(TextTime);
    else if (!Congr)
        add(TextFails);
    if (Congr)
        add(TextCongrats);
}

eng::Routine FinalStats::TypeLine(std::string text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t n = size_t(eng::utf8CharLength(text, i));
        co_await eng::wait(kLetterSeconds);
        append(std::string_view(text).substr(i, n));
        // Spaces are typed silently. Testing one byte is enough, since no byte of a longer UTF-8
        // sequence equals a space.
        if (text[i] != ' ')
            if (AudioManager* s = Sounds.get())
                s->Play("WordSound2");
        i += n;
        co_await eng::nextFrame();
    }
    co_await eng::wait(kNextLineSeconds);
    // Only the time line finds this flag unset. It starts the fails line after 2 s and, 3 s later,
    // the congratulation; the routines of those two lines then find both flags set and just end.
    if (!next)
        StartCountFails();
    co_await eng::wait(kCongratsSeconds);
    if (!Congr)
        StartCongrats();
}

} // namespace game
