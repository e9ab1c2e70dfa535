#pragma once
// Application-level services for components: the device language, quitting, the app's pause state.
#include <string>

namespace eng {

class Platform {
public:
    // Lowercase ISO 639-1 code of the device language ("ru", "en"), or the --lang override.
    const std::string& language() const { return language_; }
    void setLanguage(std::string code) { language_ = std::move(code); }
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

private:
    std::string language_ = "en";
    bool quitRequested_ = false;
    int width_ = 1280;
    int height_ = 720;
};

} // namespace eng
