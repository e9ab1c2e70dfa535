#pragma once
// The advertising service: placements (named adverts, such as an interstitial and a rewarded one)
// that load in the background and are shown full screen on request. A platform build plugs in its
// network's service; the desktop ships SimulatedAdService. Reached with scene.service<AdService>().
//
// Notices reach the one registered listener on the main thread, between or at the end of frames,
// and never from inside a call to the service: a caller may show a placement and then pause its
// game, and the end of the advert still comes after the pause.
//
// The settings (settings/ads.json) hold what the game passes at initialisation and how the
// simulated service behaves:
//   { "version": 1, "gameId": "1234567", "testMode": true,
//     "placements": ["video", "rewardedVideo"], "readyDelay": 1.5, "advertSeconds": 5 }
// Every key is optional (defaults below); a missing file means all defaults.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetReader;

// How a shown placement ended.
enum class AdResult { Finished, Skipped, Failed };

class AdListener {
public:
    virtual ~AdListener() = default;
    // The placement can be shown now.
    virtual void onAdReady(std::string_view placement) = 0;
    // Something went wrong (initialisation, or a show that could not start).
    virtual void onAdError(std::string_view message) = 0;
    virtual void onAdStarted(std::string_view placement) = 0;
    virtual void onAdFinished(std::string_view placement, AdResult result) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    // One listener; null removes it. Not owned: remove it before it dies.
    virtual void setListener(AdListener* listener) = 0;
    virtual AdListener* listener() const = 0;
    // Starts the service for a game; the configured placements start loading. Later calls are ignored.
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialised() const = 0;
    // Starts loading a placement the configuration does not list (ready notice when loaded).
    virtual void load(std::string_view placement) = 0;
    virtual bool isReady(std::string_view placement) const = 0;
    // Shows a ready placement: started, then finished notices. A placement that is not ready gives
    // an error notice and nothing is shown.
    virtual void show(std::string_view placement) = 0;
    // True from show() until the finished notice is sent.
    virtual bool isShowing() const = 0;
};

struct AdSettings {
    static constexpr const char* kPath = "settings/ads.json";
    static constexpr int kVersion = 1;

    std::string gameId;                  // the advertising network's identifier of this game
    bool testMode = true;                // test adverts only
    std::vector<std::string> placements; // loaded at initialisation
    float readyDelay = 1.5f;             // simulated: real seconds until a placement is loaded
    float advertSeconds = 5;             // simulated: real seconds an advert runs

    // Reads kPath from the asset folder; a missing file leaves the defaults. False with one line
    // naming the file and the key when the file is broken (`out` then keeps the defaults).
    static bool load(const AssetReader& assets, AdSettings& out, std::string& error);
};

} // namespace eng
