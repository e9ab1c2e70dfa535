/*
 * Switches the three button images on or off together. Each update compares the wanted state with
 * the last one applied and calls show only when they differ.
 */
#include "game/player/TouchControls.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {
#if defined(__ANDROID__)
constexpr bool kTouchScreen = true;
#else
constexpr bool kTouchScreen = false;
#endif
} // namespace

void TouchControls::describe(eng::TypeBuilder<TouchControls>& t)
{
    t.field("leftButton", &TouchControls::leftButton).field("rightButton", &TouchControls::rightButton);
    t.field("jumpButton", &TouchControls::jumpButton);
    t.readOnly<bool>("shown", [](const TouchControls& c) { return c.shown; });
}

void TouchControls::onStart()
{
    // Assuming the images start visible makes the first update hide them on a desktop without
    // touch; where they are wanted, it changes nothing.
    shown = true;
    update();
}

void TouchControls::update()
{
    const eng::UiSystem* ui = scene().system<eng::UiSystem>();
    const bool wanted = kTouchScreen || (ui && ui->touchSeen());
    if (wanted != shown)
        show(wanted);
}

void TouchControls::show(bool on)
{
    shown = on;
    for (eng::Image* image : {leftButton.get(), rightButton.get(), jumpButton.get()})
        if (image)
            image->setEnabled(on);
}

} // namespace game
