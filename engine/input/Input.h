#pragma once
// Named axes and buttons over keyboard, gamepad and scripted input, plus the back key and the
// pointer. Components only read; the app (or a test) feeds device state between frames:
//   beginFrame(); ...set keys, stick, pointer...; update(realSeconds);
// A script and a player are indistinguishable to components.
#include "engine/core/Math.h"

#include <array>
#include <string>
#include <string_view>

namespace eng {

class Input {
public:
    // The logical keys that scripts and the keyboard drive. Submit (Enter, the gamepad's X or Y) presses a
    // focused menu control; Pause (P, the gamepad's Start) opens the pause panel.
    enum class Key { Left, Right, Up, Down, Jump, Escape, Submit, Pause, Count };
    // Keyboard keys (SDL key codes) bound to a logical key: two each, 0 for none. Escape (and Android's
    // back) and Enter are fixed so that no binding can lock the player out of the menus.
    static constexpr int kBindingsPerKey = 2;
    static bool isRemappable(Key k) { return k != Key::Escape && k != Key::Submit && k != Key::Count; }
    // Units per second at which a key-driven axis moves toward its target and back to 0.
    static constexpr float kKeyAxisSpeed = 3.0f;

    // "Horizontal" and "Vertical": smoothed from keys, raw from the stick; 0 for unknown names.
    float getAxis(std::string_view name) const;
    // The axis without smoothing (-1, 0 or 1 from keys; the stick as it is).
    float getAxisRaw(std::string_view name) const;
    // "Jump": held, went down this frame, went up this frame.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // The back key (Escape, Android back) went down this frame.
    bool backPressed() const { return keyDown(Key::Escape); }
    // Pointer position in screen pixels, origin at the bottom left.
    Vec2 pointerPosition() const { return pointer_; }

    bool keyHeld(Key k) const { return held_[size_t(k)]; }
    bool keyDown(Key k) const { return down_[size_t(k)]; }
    bool keyUp(Key k) const { return up_[size_t(k)]; }

    // The key code in a binding slot (0: none), and setting it; a code bound elsewhere is taken from
    // there, so one key drives one logical key. Fixed keys and bad slots are ignored.
    int keyBinding(Key k, int slot) const;
    void setKeyBinding(Key k, int slot, int keyCode);
    // The default bindings: arrows and W A S D, Space, P.
    void resetKeyBindings();
    static int defaultKeyBinding(Key k, int slot);
    // The logical key a keyboard key drives now, or Key::Count.
    Key keyForCode(int keyCode) const;

    // The keyboard key that went down this frame, bound or not (0: none): what a controls panel binds.
    int keyCodeDown() const { return keyCodeDown_; }
    void noteKeyCodeDown(int keyCode) { keyCodeDown_ = keyCode; }
    // A key's name as the keyboard prints it ("Left", "Space", "J"); "" for none.
    static std::string keyName(int keyCode);

    // Feeding, between frames.
    void beginFrame();
    // Keyboard keys and script actions; several sources may hold the same key.
    void setKey(Key k, bool held, int source = 0);
    void setStick(Vec2 axes) { stick_ = axes; }
    Vec2 stick() const { return stick_; }
    void setPadJump(bool held) { setKey(Key::Jump, held, kPadSource); }
    // The gamepad's B and Back buttons are the back key.
    void setPadBack(bool held) { setKey(Key::Escape, held, kPadSource); }
    void setPointer(Vec2 screenPixels) { pointer_ = screenPixels; }
    // Advances the smoothed axes by `realSeconds`.
    void update(float realSeconds);
    // Releases everything (focus lost, scene change in tests).
    void releaseAll();

    static constexpr int kSources = 3;
    static constexpr int kPadSource = 2;

private:
    static float smooth(float value, float target, float dt);
    float keyAxis(Key negative, Key positive) const;

    std::array<std::array<int, kBindingsPerKey>, size_t(Key::Count)> bindings_ = defaultBindings();
    static std::array<std::array<int, kBindingsPerKey>, size_t(Key::Count)> defaultBindings();
    std::array<std::array<bool, kSources>, size_t(Key::Count)> sources_{};
    std::array<bool, size_t(Key::Count)> held_{};
    std::array<bool, size_t(Key::Count)> down_{};
    std::array<bool, size_t(Key::Count)> up_{};
    int keyCodeDown_ = 0;
    float horizontal_ = 0;
    float vertical_ = 0;
    Vec2 stick_{0, 0};
    Vec2 pointer_{0, 0};
};

} // namespace eng
