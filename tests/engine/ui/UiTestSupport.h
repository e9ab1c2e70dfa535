/*
 * Puts a test world on a screen of a chosen size, feeds pointer events to its UI and compares
 * rectangles. The pointer helpers differ only in phase and hand the event straight to the world's
 * UiSystem. A full press is a down and a later up with the same id.
 */
#pragma once
// Shared by the UI tests: a test world on a screen of a chosen size, and pointer events.
#include "engine/input/Pointer.h"
#include "engine/render/Rect.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace uitest {

inline void setScreen(test::TestWorld& w, int width, int height)
{
    w.engine().platform().setScreenSize(width, height);
}

inline eng::UiSystem& ui(test::TestWorld& w)
{
    // The scene must have a UiSystem, as the pointer is dereferenced without a check.
    return *w.scene().system<eng::UiSystem>();
}

inline void pointer(test::TestWorld& w, int id, eng::PointerEvent::Phase phase, eng::Vec2 at)
{
    ui(w).handlePointer(eng::PointerEvent{id, phase, at});
}
inline void down(test::TestWorld& w, int id, eng::Vec2 at)
{
    pointer(w, id, eng::PointerEvent::Phase::Down, at);
}
inline void move(test::TestWorld& w, int id, eng::Vec2 at)
{
    pointer(w, id, eng::PointerEvent::Phase::Move, at);
}
inline void up(test::TestWorld& w, int id, eng::Vec2 at)
{
    pointer(w, id, eng::PointerEvent::Phase::Up, at);
}

inline void expectRect(const eng::Rect& r, const eng::Rect& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(r.x, expected.x, tolerance);
    EXPECT_NEAR(r.y, expected.y, tolerance);
    EXPECT_NEAR(r.w, expected.w, tolerance);
    EXPECT_NEAR(r.h, expected.h, tolerance);
}

} // namespace uitest
