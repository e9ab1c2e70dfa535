#include "game/run/SplitsView.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/menu/LanguageRule.h"
#include "game/run/RunSplits.h"
#include "game/world/ClockText.h"

#include <cmath>
#include <cstdio>

namespace game {

void SplitsView::describe(eng::TypeBuilder<SplitsView>& t)
{
    t.field("Rows", &SplitsView::Rows).field("splits", &SplitsView::splits);
    t.field("ahead", &SplitsView::ahead)
        .field("behind", &SplitsView::behind)
        .field("plain", &SplitsView::plain);
    t.field("finished", &SplitsView::finished);
}

std::string SplitsView::formatTime(float seconds)
{
    return (seconds < 0 ? "-" : "") + clockTextTenths(seconds);
}

// The absolute value goes to formatTime so that the sign is added only once, here.
std::string SplitsView::formatDifference(float seconds)
{
    std::string t = formatTime(std::fabs(seconds));
    return (seconds < 0 ? "-" : "+") + t;
}

void SplitsView::onEnable()
{
    // Before the start this draws only if splits is already set. Otherwise the first update does
    // it: shownAt_ begins at -1, and a clock at 0 or more is over a tenth away from that.
    if (hasStarted() || splits)
        refresh();
}

void SplitsView::update()
{
    // Only a tenth of the clock, or the run's end, changes what is shown; a paused clock costs nothing.
    const RunSplits* s = splits.get();
    if (std::fabs(runSeconds() - shownAt_) >= 0.1f || (s && s->finish() != shownFinish_))
        refresh();
}

void SplitsView::refresh()
{
    if (!splits)
        splits = scene().findObjectOfType<RunSplits>();
    const RunSplits* s = splits.get();
    if (!s)
        return;
    shownAt_ = runSeconds();
    shownFinish_ = s->finish();
    const bool ru = isRussian(scene());
    // With finished off, the last zone is asked for without a finish and stays unreached unless a
    // room above it has a split.
    const float finish = finished ? s->finish() : -1.0f;
    for (size_t i = 0; i < Rows.size(); ++i) {
        eng::Text* row = Rows[i].get();
        if (!row)
            continue;
        std::string line;
        eng::Color colour = plain;
        // A row beyond the last zone gets an empty line in the plain colour.
        if (i < s->Zones.size()) {
            const SplitZone& z = s->Zones[i];
            const RunSplits::ZoneSplit split = s->zoneSplit(i, finish);
            line = (ru && !z.nameRu.empty() ? z.nameRu : z.name) + "   ";
            if (split.run >= 0) {
                line += formatTime(split.run);
                if (split.best >= 0) {
                    const float d = split.run - split.best;
                    line += "   " + formatDifference(d);
                    // Tenths decide, as they are shown: a run level at the tenth is neither.
                    const long tenths = std::lround(double(d) * 10.0);
                    // A run 0.04 s behind rounds to 0 tenths and stays plain; 0.06 s rounds to 1
                    // and takes the behind colour.
                    colour = tenths < 0 ? ahead : tenths > 0 ? behind : plain;
                }
            } else {
                line += "--:--";
                if (split.best >= 0)
                    line += "   (" + formatTime(split.best) + ")";
            }
        }
        if (row->text != line)
            row->text = line;
        row->color = colour;
    }
}

} // namespace game
