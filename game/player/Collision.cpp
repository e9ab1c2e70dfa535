#include "game/player/Collision.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void Collision::describe(eng::TypeBuilder<Collision>& t)
{
    t.field("groundLayer", &Collision::groundLayer);
    t.field("BorderWall", &Collision::BorderWall);
    t.field("slipperyLayer", &Collision::slipperyLayer);
    t.field("onGround", &Collision::onGround);
    t.field("onWall", &Collision::onWall);
    t.field("onRightSide", &Collision::onRightSide);
    t.field("onLeftSide", &Collision::onLeftSide);
    t.field("onBorder", &Collision::onBorder);
    t.field("onRightBorder", &Collision::onRightBorder);
    t.field("onLeftBorder", &Collision::onLeftBorder);
    t.field("onSlippery", &Collision::onSlippery);
    t.field("onRightSlippery", &Collision::onRightSlippery);
    t.field("onLeftSlippery", &Collision::onLeftSlippery);
    t.field("onCliff", &Collision::onCliff);
    t.field("wallSide", &Collision::wallSide);
    t.field("collisionRadius", &Collision::collisionRadius);
    t.field("mat", &Collision::mat);
    t.field("bottomOffset", &Collision::bottomOffset);
    t.field("rightOffset", &Collision::rightOffset);
    t.field("leftOffset", &Collision::leftOffset);
}

bool Collision::touches(eng::Vec2 centre, float radius, eng::LayerMask mask) const
{
    eng::PhysicsWorld* world = scene().system<eng::PhysicsWorld>();
    return world && world->overlapCircle(centre, radius, mask) != nullptr;
}

void Collision::update()
{
    const eng::Vec2 p(object().position());
    const eng::Vec2 bottom = p + bottomOffset, right = p + rightOffset, left = p + leftOffset;

    onGround = touches(bottom, kFeetRadius, groundLayer);
    onSlippery = touches(bottom, kFeetRadius, slipperyLayer);
    onRightSlippery = touches(right, collisionRadius, slipperyLayer);
    onLeftSlippery = touches(left, collisionRadius, slipperyLayer);
    onWall = touches(right, collisionRadius, groundLayer) || touches(left, collisionRadius, groundLayer);
    onRightSide = touches(right, collisionRadius, groundLayer);
    onLeftSide = touches(left, collisionRadius, groundLayer);
    onBorder = touches(right, collisionRadius, BorderWall) || touches(left, collisionRadius, BorderWall);
    onRightBorder = touches(right, collisionRadius, BorderWall);
    onLeftBorder = touches(left, collisionRadius, BorderWall);
    onCliff =
        (touches(bottom, collisionRadius, groundLayer) && touches(right, collisionRadius, groundLayer)) ||
        (touches(bottom, collisionRadius, groundLayer) && touches(left, collisionRadius, groundLayer));
    wallSide = onRightSide ? -1 : 1;
}

} // namespace game
