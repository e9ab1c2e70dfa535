#include "game/run/RunSummary.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/ProgressStore.h"
#include "engine/ui/Text.h"
#include "game/menu/LanguageRule.h"
#include "game/run/FallLedger.h"
#include "game/run/RunEnd.h"

namespace game {

void RunSummary::describe(eng::TypeBuilder<RunSummary>& t)
{
    t.field("FallsText", &RunSummary::FallsText).field("AssistedText", &RunSummary::AssistedText);
    t.field("FallsEng", &RunSummary::FallsEng).field("FallsRu", &RunSummary::FallsRu);
    t.field("NoFallsEng", &RunSummary::NoFallsEng).field("NoFallsRu", &RunSummary::NoFallsRu);
    t.field("RoomEng", &RunSummary::RoomEng).field("RoomRu", &RunSummary::RoomRu);
    t.field("AssistedEng", &RunSummary::AssistedEng).field("AssistedRu", &RunSummary::AssistedRu);
}

// Lists up to three rooms: with the label "Most falls:" and the word "room", index 12 with 5 falls
// gives "Most falls: room 13 (5)", and further rooms follow after commas.
std::string RunSummary::fallsLine(const FallCounts& counts) const
{
    const bool ru = isRussian(scene());
    const std::vector<RoomFalls> top = counts.costliest(3);
    if (top.empty())
        return ru ? NoFallsRu : NoFallsEng;
    std::string line = ru ? FallsRu : FallsEng;
    for (size_t i = 0; i < top.size(); ++i) {
        line += i == 0 ? " " : ", ";
        line += (ru ? RoomRu : RoomEng) + " " + std::to_string(top[i].room + 1) + " (" +
                std::to_string(top[i].total()) + ")";
    }
    return line;
}

void RunSummary::onEnable()
{
    // An enabling before the start is skipped, because onStart fills the lines itself.
    if (hasStarted())
        refresh();
}

void RunSummary::onStart()
{
    refresh();
}

void RunSummary::refresh()
{
    if (eng::Text* falls = FallsText.get()) {
        if (const FallLedger* ledger = scene().findObjectOfType<FallLedger>()) {
            falls->text = fallsLine(ledger->counts());
        } else {
            FallCounts counts;
            std::string error;
            // The menu only reads: a damaged file is left where it is for the world to set aside.
            if (!readFallLedger(prefs().folder(), counts, error))
                eng::Log::warning(error);
            falls->text = fallsLine(counts);
        }
    }
    if (eng::Text* assisted = AssistedText.get())
        assisted->text = isAssistedRun(scene()) ? (isRussian(scene()) ? AssistedRu : AssistedEng) : "";
}

} // namespace game
