/*
 * Puts an action into words for log lines, with the sign of dir choosing between left, right and
 * straight.
 */
#include "RouteTypes.h"

namespace routesolver {

std::string describeAction(const Action& a)
{
    const char* dir = a.dir < 0 ? "left" : a.dir > 0 ? "right" : "straight";
    if (a.kind == Action::Kind::Walk)
        return std::string("walk ") + dir + " " + std::to_string(a.amount) + " frames";
    return std::string("jump ") + dir + " level " + std::to_string(a.amount);
}

} // namespace routesolver
