#pragma once
// The desktop's advertising service. After initialisation each placement is ready `readyDelay`
// real seconds later. Showing one puts a full-screen test advert over everything (a UI canvas
// above every other canvas, kept across scene loads while it shows) with a countdown in real
// time and a skip control: the countdown's end reports finished, the skip control skipped. After
// an advert the placement loads again. Time scale 0 does not stop the advert.
//
// Modes (--ads): Ready as above; Never: no placement ever becomes ready; Fail: placements become
// ready but every show fails at once (finished with Failed, nothing drawn).
//
// Frame work happens at the end of each frame (a scene system): the clock advances by the frame's
// real time, then queued notices go to the listener. Nothing is allocated per frame.
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/AdService.h"

#include <string>
#include <vector>

namespace eng {

class Scene;
class Engine;
class Object;
class Text;

class SimulatedAdService : public AdService, public SceneSystem {
public:
    enum class Mode { Ready, Never, Fail };

    // Object names of the advert overlay (a root object while an advert shows).
    static constexpr const char* kOverlayName = "SimulatedAdvert";
    static constexpr const char* kSkipPath = "/SimulatedAdvert/Skip";
    static constexpr int kOverlaySortOrder = 30000;

    // "ready", "never" or "fail"; false for any other word.
    static bool parseMode(std::string_view word, Mode& out);

    SimulatedAdService(Scene& scene, Mode mode, AdSettings settings);
    ~SimulatedAdService() override;

    void setListener(AdListener* listener) override { listener_ = listener; }
    AdListener* listener() const override { return listener_; }
    void initialise(const std::string& gameId, bool testMode) override;
    bool isInitialised() const override { return initialised_; }
    void load(std::string_view placement) override;
    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement) override;
    bool isShowing() const override { return showing_ >= 0; }

    // The skip control: ends the advert on screen as skipped (at the end of this frame).
    void skip();
    bool testMode() const { return testMode_; }
    Mode mode() const { return mode_; }

    void endOfFrame() override;

private:
    struct Placement {
        std::string name;
        float loadLeft = -1; // real seconds until loaded; below 0: not loading
        bool ready = false;
    };
    enum class NoticeKind { Ready, Error, Started, Finished };
    struct Notice {
        NoticeKind kind;
        std::string text; // placement, or the error message
        AdResult result = AdResult::Finished;
    };

    Placement* find(std::string_view name);
    const Placement* find(std::string_view name) const;
    void startLoading(Placement& p);
    void advance(float realSeconds);
    void finish(AdResult result);
    void deliver();
    void openOverlay();
    void closeOverlay();
    void showSecondsLeft();

    Scene& scene_;
    Mode mode_;
    AdSettings settings_;
    AdListener* listener_ = nullptr;
    bool initialised_ = false;
    bool testMode_ = true;
    std::vector<Placement> placements_;
    std::vector<Notice> queue_;
    std::vector<Notice> delivering_;
    int showing_ = -1; // index into placements_
    float left_ = 0;
    bool skipRequested_ = false;
    bool freshShow_ = false; // shown this frame: the countdown starts next frame
    int shownSeconds_ = -1;
    Ref<Object> overlay_;
    Ref<Text> countdown_;
};

// Makes the scene's advertising service from the settings and --ads (ready when `engine` is null),
// owned by the scene and registered as its AdService. False with one line when the settings file
// is broken.
bool installAdService(Scene& scene, Engine* engine, std::string& error);

} // namespace eng
