/*
 * Turns scenery a little on each frame, either at a fixed rate or toward a target's bearing.
 */
#include "game/props/Spinners.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Turns `o` about the z axis of its own frame.
void spin(eng::Object& o, float degrees)
{
    o.setLocalRotation(o.localRotation() * eng::rotationZ(degrees));
}

} // namespace

void RotateObject::update()
{
    spin(object(), float(speed) * time().deltaTime());
}

void RotateScript::update()
{
    spin(object(), float(speedRotate) * time().deltaTime());
}

void RotateObjectTo::update()
{
    const eng::Object* target = Player.get();
    if (!target)
        return;
    const eng::Vec3 d = target->position() - object().position();
    // atan2 gives radians and the factor turns them into degrees: a target straight above gives
    // 90.
    const eng::Quat wanted = eng::rotationZ(std::atan2(d.y, d.x) * 57.29578f);
    // At speed 2, a 0.1 s frame covers 0.2 of the remaining turn.
    const float t = std::clamp(time().deltaTime() * speed, 0.0f, 1.0f);
    object().setRotation(glm::slerp(object().rotation(), wanted, t));
}

} // namespace game
