/*
 * Moves its object vertically after the hero at a fixed height offset, and destroys the object
 * whose collider lies under the pointer. findHero sets the target and the offset together, at
 * start and again whenever player has gone empty. Each update applies the frame rate, follows,
 * then picks.
 */
#include "game/world/TestCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace game {

void TestCamera::describe(eng::TypeBuilder<TestCamera>& t)
{
    t.field("player", &TestCamera::player);
    t.field("Target", &TestCamera::Target);
    t.field("FollowSpeed", &TestCamera::FollowSpeed);
    t.field("fps", &TestCamera::fps);
    t.readOnly<float>("offsetY", [](const TestCamera& c) { return c.offsetY; });
}

bool TestCamera::findHero()
{
    eng::Object* hero = scene().findWithTag("Player");
    if (!hero)
        return false;
    Target = hero;
    player = hero;
    // Measured from the current heights: a camera at 3 and a hero at -5 give 8, so a hero at 2
    // puts the goal at 10.
    offsetY = object().position().y - hero->position().y;
    return true;
}

void TestCamera::onStart()
{
    pickMask = eng::LayerMask::all();
    // A negative index means the scene has no such layer, and the mask then keeps every layer.
    if (const int ignore = scene().layers().find("Ignore Raycast"); ignore >= 0)
        pickMask.bits &= ~eng::LayerMask::of(ignore).bits;
    time().setTargetFrameRate(fps);
    if (!findHero())
        eng::Log::error("Netu object with tag 'Player'!");
}

void TestCamera::update()
{
    // Lets a change of fps during play take effect.
    if (time().targetFrameRate() != fps)
        time().setTargetFrameRate(fps);
    if (player || findHero()) {
        eng::Vec3 p = object().position();
        const float goal = player->position().y + offsetY;
        // The cap keeps a long frame from overshooting: speed 5 over 0.5 s gives 2.5, held to 1,
        // which lands on the goal.
        p.y = eng::lerp(p.y, goal, std::min(1.0f, FollowSpeed * time().deltaTime()));
        object().setPosition(p);
    }
    pick();
}

void TestCamera::pick()
{
    const eng::RenderSystem* render = scene().system<eng::RenderSystem>();
    const eng::Camera* main = render ? render->mainCamera() : nullptr;
    const eng::PhysicsWorld* physics = scene().system<eng::PhysicsWorld>();
    if (!main || !physics)
        return;
    const eng::Vec2 world = main->screenToWorld(input().pointerPosition());
    if (eng::Collider* hit = physics->overlapPoint(world, pickMask))
        scene().destroy(&hit->object());
}

} // namespace game
