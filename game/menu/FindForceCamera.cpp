/*
 * Chooses a screen layout from the height that two canvases leave free. After a delay,
 * ChooseLayout refreshes the canvas sizes, measures the free strip and compares it with
 * kFrameMinHeight. Enough room hides the info panel and clears FullScreen; too little hides the
 * border canvas, shows the panel and sets FullScreen. In both cases the camera tagged
 * "ForceCamera" is given the strip.
 */
#include "game/menu/FindForceCamera.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace game {

bool FindForceCamera::FullScreen = false;
namespace {
const bool kFlagsRegistered = eng::StaticState::add([] { FindForceCamera::FullScreen = false; });

// A missing or inactive canvas counts as 0 high, which leaves its share of the screen to the
// strip.
float pixelHeight(const eng::Canvas* c)
{
    return c && c->isActiveAndEnabled() ? c->pixelRect().h : 0.0f;
}
} // namespace

void FindForceCamera::describe(eng::TypeBuilder<FindForceCamera>& t)
{
    t.field("mainCanvas", &FindForceCamera::mainCanvas)
        .field("buttonCanvas", &FindForceCamera::buttonCanvas)
        .field("BorderCanvas", &FindForceCamera::BorderCanvas);
    // The flag is static, so both accessors ignore the instance they are given.
    t.property<bool>(
        "FullScreen", [](const FindForceCamera&) { return FullScreen; },
        [](FindForceCamera&, bool v) { FullScreen = v; });
    t.field("InfoPanel", &FindForceCamera::InfoPanel);
    t.readOnly<float>("bHeight", [](const FindForceCamera& c) { return c.bHeight; });
    t.readOnly<float>("bWidth", [](const FindForceCamera& c) { return c.bWidth; });
    t.method("ChooseLayout", &FindForceCamera::ChooseLayout);
}

void FindForceCamera::onStart()
{
    startRoutine(WaitAndChoose());
}

eng::Routine FindForceCamera::WaitAndChoose()
{
    co_await eng::wait(kDelay);
    ChooseLayout();
}

void FindForceCamera::ChooseLayout()
{
    // The canvases' sizes as they stand on this screen now, not as of the last picture drawn.
    if (eng::UiSystem* ui = scene().system<eng::UiSystem>())
        ui->layout();
    const eng::Platform* platform = scene().service<eng::Platform>();
    const float screenH = platform ? float(platform->screenHeight()) : 720.0f;
    // On a screen 1280 high with canvases of 700 and 300, 280 is left. Canvases taller than the
    // screen together make this negative, which selects the full-screen branch.
    bHeight = screenH - (pixelHeight(mainCanvas.get()) + pixelHeight(buttonCanvas.get()));
    bWidth = mainCanvas ? mainCanvas->pixelRect().w : 0.0f;

    eng::Object* tagged = scene().findWithTag("ForceCamera");
    eng::Camera* camera = tagged ? tagged->getComponent<eng::Camera>() : nullptr;
    if (bHeight >= kFrameMinHeight) {
        FullScreen = false;
        if (eng::Object* info = InfoPanel.get())
            info->setActive(false);
    } else {
        if (eng::Canvas* border = BorderCanvas.get())
            border->object().setActive(false);
        if (eng::Object* info = InfoPanel.get())
            info->setActive(true);
        FullScreen = true;
    }
    // The y offset equals the combined height of the two canvases: 1280 - 280 = 1000 in the
    // example above.
    if (camera)
        camera->setPixelRect(eng::Rect{0, screenH - bHeight, bWidth, bHeight});
}

} // namespace game
