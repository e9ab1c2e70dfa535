#include "game/world/CameraFollow.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace game {

namespace {
constexpr float kBoxHeight = 14.3f;

struct AspectRange {
    float from, to; // from included, to excluded
    float width;
};
constexpr AspectRange kAspects[] = {
    {1.6f, 1.7f, 23.0f},  {1.7f, 1.8f, 23.47f}, {1.25f, 1.3f, 18.0f},
    {1.3f, 1.4f, 19.13f}, {1.5f, 1.6f, 21.6f},
};

// The box width for an aspect ratio (width / height), or 0 where the box keeps its size.
float boxWidthFor(float aspect)
{
    for (const AspectRange& r : kAspects)
        if (aspect >= r.from && aspect < r.to)
            return r.width;
    return 0;
}

// Below the lower limit gives the lower limit, else above the upper gives the upper: a box narrower
// than the camera's ends at the lower limit only while the hero is left of (or below) it.
float clampLowerFirst(float v, float lo, float hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}
} // namespace

void CameraFollow::describe(eng::TypeBuilder<CameraFollow>& t)
{
    t.field("cameraBox", &CameraFollow::cameraBox);
    t.field("player", &CameraFollow::player);
    t.field("fps", &CameraFollow::fps);
    t.readOnly<bool>("go", [](const CameraFollow& c) { return c.go; });
}

void CameraFollow::onStart()
{
    time().setVSyncCount(0);
    time().setTargetFrameRate(fps);
    cameraBox = object().getComponent<eng::BoxCollider>();
    player = scene().findWithTag("Player");
}

void CameraFollow::update()
{
    if (time().targetFrameRate() != fps)
        time().setTargetFrameRate(fps);
    fitBoxToAspect();
    follow();
}

void CameraFollow::fitBoxToAspect()
{
    eng::BoxCollider* box = cameraBox.get();
    const eng::RenderSystem* render = scene().system<eng::RenderSystem>();
    const eng::Camera* main = render ? render->mainCamera() : nullptr;
    if (!box || !main)
        return;
    if (const float width = boxWidthFor(main->aspect()); width > 0)
        box->setSize(eng::Vec2(width, kBoxHeight));
}

const eng::Object* CameraFollow::activeBoundary()
{
    const eng::Object* o = boundary_.get();
    if (o && o->activeInHierarchy() && o->name() == "Boundary")
        return o;
    eng::Object* found = scene().findByName("Boundary");
    boundary_ = found;
    return found;
}

void CameraFollow::follow()
{
    const eng::Object* hero = player.get();
    const eng::BoxCollider* box = cameraBox.get();
    const eng::Object* room = activeBoundary();
    const eng::BoxCollider* roomBox = room ? room->getComponent<eng::BoxCollider>() : nullptr;
    if (!hero || !box || !roomBox)
        return;
    go = true;
    const eng::Bounds b = roomBox->bounds();
    const eng::Vec2 half = box->size() * 0.5f;
    const eng::Vec3 p = hero->position();
    const float x = clampLowerFirst(p.x, b.min.x + half.x, b.max.x - half.x);
    const float y = clampLowerFirst(p.y, b.min.y + half.y, b.max.y - half.y);
    object().setPosition(eng::Vec3(x, y, object().position().z));
}

} // namespace game
