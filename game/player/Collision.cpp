/*
 * Derives the contact flags from a single physics query. Four circles placed around the object
 * yield one layer mask each, and the flags come from comparing those masks with the three
 * configured ones, so the flags of one frame describe the same moment. They are overwritten on
 * each update, and Movement and AnimationScript read them as plain fields.
 */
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

void Collision::update()
{
    const eng::Vec2 p(object().position());
    // The offsets are added along the world axes, so rotating the object does not turn the probes
    // with it.
    const eng::Vec2 bottom = p + bottomOffset, right = p + rightOffset, left = p + leftOffset;

    // The four circles are tested against every layer in one search: feet, bottom, right, left.
    enum { Feet, Bottom, Right, Left, Probes };
    // Feet and Bottom share a centre and differ only in radius, 0.1 against 0.25 by default.
    const eng::Vec2 centres[Probes] = {bottom, bottom, right, left};
    const float radii[Probes] = {kFeetRadius, collisionRadius, collisionRadius, collisionRadius};
    eng::LayerMask hits[Probes];
    if (eng::PhysicsWorld* world = scene().system<eng::PhysicsWorld>())
        world->overlapCircleLayers(centres, radii, Probes, hits);
    // One shared layer bit is enough: hits 0110 against mask 0100 is a touch. An empty mask
    // matches nothing.
    const auto touches = [&hits](int probe, eng::LayerMask mask) {
        return (hits[probe].bits & mask.bits) != 0;
    };

    onGround = touches(Feet, groundLayer);
    onSlippery = touches(Feet, slipperyLayer);
    onRightSlippery = touches(Right, slipperyLayer);
    onLeftSlippery = touches(Left, slipperyLayer);
    onWall = touches(Right, groundLayer) || touches(Left, groundLayer);
    onRightSide = touches(Right, groundLayer);
    onLeftSide = touches(Left, groundLayer);
    onBorder = touches(Right, BorderWall) || touches(Left, BorderWall);
    onRightBorder = touches(Right, BorderWall);
    onLeftBorder = touches(Left, BorderWall);
    // The cliff test uses the Bottom circle, not Feet. With the default radius it reaches further,
    // so onCliff can be true while onGround is still false.
    onCliff = (touches(Bottom, groundLayer) && touches(Right, groundLayer)) ||
              (touches(Bottom, groundLayer) && touches(Left, groundLayer));
    // Ground on the right gives -1, also when both sides touch; 1 covers a left wall and no wall
    // at all.
    wallSide = onRightSide ? -1 : 1;
}

} // namespace game
