#pragma once
// Application-level services for components: the device language, quitting, the app's pause state.
#include "engine/platform/Language.h"

#include <string>

namespace eng {

class Platform {
public:
    // The language of the texts: lowercase ISO 639-1 code ("ru", "en"), the --lang choice first,
    // then the device's. Asks the device on every call: call it when a text is chosen, not per frame.
    std::string language() const { return language_.code(); }
    bool isLanguage(std::string_view code) const { return language_.is(code); }
    // A --lang choice; empty follows the device.
    void setLanguage(std::string code) { language_.setOverride(std::move(code)); }
    // Asks the app to store progress and quit after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Screen size in pixels (the window, or the headless screen).
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int w, int h)
    {
        width_ = w;
        height_ = h;
    }
    // The developers' tools are on: debug builds, or --debug-panel. Never on for a player by default.
    bool developerTools() const { return developerTools_; }
    void setDeveloperTools(bool on) { developerTools_ = on; }

    // Full screen as the player wants it: the window follows at its next frame (F11 and Alt+Enter
    // change it too).
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on) { fullscreen_ = on; }

private:
    Language language_;
    bool fullscreen_ = false;
    bool quitRequested_ = false;
    int width_ = 1280;
    int height_ = 720;
    bool developerTools_ = false;
};

} // namespace eng
