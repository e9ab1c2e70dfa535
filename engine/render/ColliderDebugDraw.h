#pragma once
// The collider outlines of the F3 view: every collider of an active object from the physics
// world's debug data, one screen pixel wide. Solid colliders green, triggers yellow, switched-off
// colliders grey.
#include "engine/physics/DebugShape.h"
#include "engine/render/RenderHooks.h"

#include <vector>

namespace eng {

class Scene;

class ColliderDebugDraw : public RenderHook {
public:
    explicit ColliderDebugDraw(Scene& scene) : scene_(scene) {}
    void submit(SpriteBatch& batch, const Camera& camera, const CameraView& view) override;

    // Outlines one shape (also for tests).
    static void drawShape(SpriteBatch& batch, const DebugShape& shape, float lineWidth);

private:
    Scene& scene_;
    std::vector<DebugShape> shapes_; // reused every frame
};

} // namespace eng
