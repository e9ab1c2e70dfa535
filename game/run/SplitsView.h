#pragma once
// Shows the zone splits (RunSplits) on a screen, one text per zone: the zone's name, this run's
// time and its difference to the best run, green when ahead, red when behind. A zone this run has
// not reached shows the best run's time in the plain colour. Filled whenever the screen opens, and
// again while it is open whenever the clock has moved by a tenth.
#include "engine/core/Describe.h"

#include <string>
#include <vector>

namespace eng {
class Text;
}

namespace game {

class RunSplits;

class SplitsView : public eng::Component {
    EMBER_COMPONENT(SplitsView)
public:
    std::vector<eng::Ref<eng::Text>> Rows;        // one per zone, in the zones' order: its name
    std::vector<eng::Ref<eng::Text>> Times;       // the time column (empty: a row holds the whole line)
    std::vector<eng::Ref<eng::Text>> Differences; // the column of the difference to the best
    eng::Ref<RunSplits> splits;                   // empty: the first in the scene
    eng::Color ahead{0.49f, 0.95f, 0.45f, 1};
    eng::Color behind{1.0f, 0.42f, 0.38f, 1};
    eng::Color plain{1.0f, 0.9f, 0.78f, 1};
    bool finished = false; // the final statistics: the last zone ends at the run's finish (RunSplits)

    void onEnable() override;
    void update() override;

    // "m:ss.s"; negative values get a minus sign.
    static std::string formatTime(float seconds);
    // "+m:ss.s" or "-m:ss.s".
    static std::string formatDifference(float seconds);

    static void describe(eng::TypeBuilder<SplitsView>& t);

private:
    void refresh();

    float shownAt_ = -1;
    float shownFinish_ = -1;
};

} // namespace game
