/*
 * Ties the hero to a platform by parenting, and gives moving props one shared step toward a point.
 */
#include "game/props/PlatformCarry.h"

#include "engine/core/Contact.h"
#include "engine/core/Object.h"

#include <glm/geometric.hpp>

namespace game {

void carryPlayer(eng::Object& platform, const eng::Contact& c)
{
    if (c.otherObject && c.otherObject->compareTag("Player"))
        c.otherObject->setParent(&platform, true);
}

void dropPlayer(const eng::Contact& c)
{
    if (c.otherObject && c.otherObject->compareTag("Player"))
        c.otherObject->setParent(nullptr, true);
}

bool travelStep(eng::Object& o, eng::Vec2 target, float maxStep)
{
    const eng::Vec3 p = eng::moveTowards2D(o.position(), eng::Vec3(target, 0), maxStep);
    o.setPosition(eng::Vec3(p.x, p.y, 0));
    // Measured after the move, so the frame that comes within 0.2 of the target already reports
    // arrival.
    return glm::length(eng::Vec2(p) - target) < 0.2f;
}

} // namespace game
