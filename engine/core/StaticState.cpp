/*
 * Keeps one process-wide list of reset functions and runs them in the order they were added.
 */
#include "engine/core/StaticState.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& resets()
{
    // Built on first call, so static initialisers in other files can register whatever their
    // order.
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

bool StaticState::add(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
    return true;
}

void StaticState::resetAll()
{
    for (auto& r : resets())
        r();
}

} // namespace eng
