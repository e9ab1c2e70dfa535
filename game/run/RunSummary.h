#pragma once
// Two lines about the run for the final statistics and the main menu: the three rooms that cost the
// most falls (from the fall ledger, or from its file where no ledger runs, as in the menu), and, on
// the final statistics, the mark of an assisted run. Filled when its object is shown. The words are
// scene values in both languages; a room is named as the player sees it (index + 1).
#include "engine/core/Describe.h"

#include <string>

namespace eng {
class Text;
}

namespace game {

struct FallCounts;

class RunSummary : public eng::Component {
    EMBER_COMPONENT(RunSummary)
public:
    eng::Ref<eng::Text> FallsText;       // "Most falls: room 13 (5), ..."
    eng::Ref<eng::Text> AssistedText;    // optional: shown only for an assisted run
    std::string FallsEng, FallsRu;       // the label before the rooms
    std::string NoFallsEng, NoFallsRu;   // the line for a run without falls
    std::string RoomEng, RoomRu;         // the word before a room's number
    std::string AssistedEng, AssistedRu; // the mark of an assisted run

    void onEnable() override;
    void onStart() override;

    // The falls line for a ledger, in the scene's language.
    std::string fallsLine(const FallCounts& counts) const;

    static void describe(eng::TypeBuilder<RunSummary>& t);

private:
    void refresh();
};

} // namespace game
