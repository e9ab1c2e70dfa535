#pragma once
// Turns SDL events into the engine's input: keyboard keys, game controllers (hot-plugged), the
// mouse and touch fingers (pointer events), Android's back key. The gamepad's Start is the Pause key,
// B and Back the back key. Window and app events are the
// frontend's business. Owned by the frontend; needs SDL's video and game controller subsystems.
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"

#include <SDL.h>
#include <array>
#include <vector>

namespace eng {

class SdlInput {
public:
    // How far the stick must lean before it counts (0..1).
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr int kMaxFingers = 10;

    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The drawable size in pixels and the window size in SDL's units, for pointer positions.
    void setScreen(int drawableW, int drawableH, int windowW, int windowH);

    // Handles an input event; false when the event is not an input event.
    bool handle(const SDL_Event& e, Input& input);
    // After the frame's events: the stick and the pad's jump from the open controllers.
    void updatePads(Input& input);
    // Everything let go (focus lost): keys, fingers (cancelled), the mouse button.
    void releaseAll(Input& input);

    // The pointer events gathered since the last clearPointerEvents().
    std::span<const PointerEvent> pointerEvents() const { return pointers_; }
    void clearPointerEvents() { pointers_.clear(); }

    // Logical key of a keyboard key under the default bindings, or Key::Count when it means nothing to
    // the game. Events go through the Input's own bindings (Input::keyForCode).
    static Input::Key keyFor(SDL_Keycode key);

private:
    void setPhysicalKey(SDL_Keycode key, bool down, Input& input);
    void addPointer(int id, PointerEvent::Phase phase, Vec2 position, Input& input);
    Vec2 fromWindow(int x, int y) const;
    Vec2 fromTouch(float nx, float ny) const;
    int fingerSlot(SDL_FingerID finger, bool create);

    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
    };
    std::vector<Pad> pads_;
    // Physical keys held per logical key (Left arrow and A both drive Left).
    std::array<int, size_t(Input::Key::Count)> keyCount_{};
    struct HeldKey {
        SDL_Keycode code;
        Input::Key logical;
    };
    std::vector<HeldKey> keysDown_;
    std::array<SDL_FingerID, kMaxFingers> fingers_{};
    std::array<bool, kMaxFingers> fingerUsed_{};
    bool mouseDown_ = false;
    std::vector<PointerEvent> pointers_;
    int drawableW_ = 1, drawableH_ = 1, windowW_ = 1, windowH_ = 1;
};

} // namespace eng
