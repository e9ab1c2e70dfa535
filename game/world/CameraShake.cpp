/*
 * Adds the offset to the camera's position and remembers the sum, so the next frame can tell its
 * own result from a new position.
 */
#include "game/world/CameraShake.h"

#include "engine/core/Object.h"

namespace game {

void CameraShake::lateUpdate()
{
    eng::Vec3 p = object().position();
    if (p.x == shaken_.x && p.y == shaken_.y) { // nobody moved the camera since the last shake
        p.x -= applied_.x;
        p.y -= applied_.y;
    }
    // The applied offset counts too, so the frame in which the shake ends still writes the
    // unshaken position back.
    if (offsetX == 0 && offsetY == 0 && applied_.x == 0 && applied_.y == 0) {
        shaken_ = p;
        return;
    }
    shaken_ = eng::Vec3(p.x + offsetX, p.y + offsetY, p.z);
    applied_ = eng::Vec2(offsetX, offsetY);
    object().setPosition(shaken_);
}

} // namespace game
