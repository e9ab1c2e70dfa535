/*
 * Blends the object's rotation each frame toward the hero, found by tag while no target is set.
 */
#include "game/enemies/EyeRotate.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

void EyeRotate::update()
{
    if (!target.get())
        target = scene().findWithTag("Player");
    const eng::Object* hero = target.get();
    if (!hero)
        return;
    const eng::Vec3 d = hero->position() - object().position();
    const eng::Quat wanted = eng::rotationZ(std::atan2(d.y, d.x) * 57.29578f);
    // The cap prevents overshoot: at speed 5, 0.1 s covers half the turn, 0.2 s all of it.
    const float t = std::min(speed * time().deltaTime(), 1.0f);
    object().setRotation(glm::slerp(object().rotation(), wanted, t));
}

} // namespace game
