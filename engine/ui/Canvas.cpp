#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Canvas::scaleFor(Vec2 screen) const
{
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    if (scaleMode == CanvasScaleMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::onEnable()
{
    if (UiSystem* ui = scene().system<UiSystem>())
        ui->addCanvas(this);
}

void Canvas::onDisable()
{
    if (UiSystem* ui = scene().system<UiSystem>())
        ui->removeCanvas(this);
}

void Canvas::describe(TypeBuilder<Canvas>& t)
{
    t.field("renderMode", &Canvas::renderMode);
    t.field("scaleMode", &Canvas::scaleMode);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("scaleFactor", &Canvas::scaleFactor);
    t.field("sortOrder", &Canvas::sortOrder);
    t.field("camera", &Canvas::camera);
    t.readOnly<float>("currentScale", [](const Canvas& c) { return c.currentScale_; });
    t.readOnly<Vec2>("pixelSize", [](const Canvas& c) { return Vec2(c.pixelRect_.w, c.pixelRect_.h); });
}

} // namespace eng
