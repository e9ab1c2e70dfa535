/*
 * Keeps the camera's viewport matched to the screen: onStart replaces an unusable ratio and fits
 * once, then update calls refit when the size differs from the one last fitted.
 */
#include "game/menu/CameraResolutin.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace game {

void CameraResolutin::describe(eng::TypeBuilder<CameraResolutin>& t)
{
    t.field("cameraWidth", &CameraResolutin::cameraWidth)
        .field("cameraHeight", &CameraResolutin::cameraHeight);
}

eng::Rect CameraResolutin::fit(float screenW, float screenH, float target)
{
    // With a 16:9 target, a 1600 × 1200 screen gives r = 0.75 and the rect {0, 0.125, 1, 0.75}; a
    // 3200 × 900 screen gives r = 2 and {0.25, 0, 0.5, 1}.
    const float r = (screenW / screenH) / target;
    if (r < 1)
        return eng::Rect{0, (1 - r) / 2, 1, r};
    return eng::Rect{(1 - 1 / r) / 2, 0, 1 / r, 1};
}

void CameraResolutin::onStart()
{
    // Written as a negated test so that NaN, which fails every comparison, is caught too.
    if (!(cameraWidth > 0 && cameraHeight > 0 && std::isfinite(cameraWidth / cameraHeight))) {
        eng::Log::warning("CameraResolutin on " + object().name() +
                          ": cameraWidth and cameraHeight must be above 0; using 5:7");
        cameraWidth = 200;
        cameraHeight = 280;
    }
    refit();
}

void CameraResolutin::update()
{
    const eng::Platform* p = scene().service<eng::Platform>();
    if (p && (p->screenWidth() != fittedW || p->screenHeight() != fittedH))
        refit();
}

void CameraResolutin::refit()
{
    eng::Camera* camera = object().getComponent<eng::Camera>();
    if (!camera)
        return;
    int w = 0, h = 0;
    camera->screenSize(w, h);
    // Recorded before the size check, so an empty screen is not fitted again each frame.
    fittedW = w;
    fittedH = h;
    if (w <= 0 || h <= 0)
        return;
    camera->setRect(fit(float(w), float(h), cameraWidth / cameraHeight));
}

} // namespace game
