#pragma once
// The advert placements: the interstitial the hero's hard landings ask for and the rewarded advert
// that pays for a save. While one plays the game is paused and both mixer groups are silent; after
// it the game returns to the state it was in (a game paused before stays paused, and so does one
// whose pause panel opened meanwhile), sound comes back (each kind only if the player has not
// switched it off) and a rewarded advert watched to the end saves the hero's position. Only the
// rewarded placement's ready notice makes a save possible. One instance lives for the whole
// run: the first one created keeps its object across scene loads; later ones destroy themselves.
#include "engine/audio/Mixer.h"
#include "engine/core/Describe.h"
#include "engine/platform/AdService.h"

#include <string>

namespace game {

class TimeManager;
class SavePoint;

class ADSmanager : public eng::Component, public eng::AdListener {
    EMBER_COMPONENT(ADSmanager)
public:
    static constexpr const char* interstitialAD = "video";
    static constexpr const char* rewardedVideo = "rewardedVideo";
    static constexpr float kSilentDb = -80;
    static constexpr float kFullDb = 0;

    bool isTestAD = true;    // test adverts (the settings may also force them)
    bool ADSisReady = false; // the rewarded placement was reported ready; cleared by errors and by a save
    static eng::Ref<ADSmanager> instance;
    eng::Ref<TimeManager> timeMan; // empty (a later load): the scene's first TimeManager
    eng::Ref<SavePoint> save;      // empty (a later load): the scene's first SavePoint
    eng::Asset<eng::Mixer> sound;  // the mixer with "SoundVolume"
    eng::Asset<eng::Mixer> music;  // the mixer with "MusicVolume"
    int interstitialRequests = 0;  // PlayInterstitialAD calls so far (diagnostics and tests)

    void onCreate() override;
    void onDestroy() override;

    // Show the placement if the service has it ready; otherwise nothing happens.
    void PlayInterstitialAD();
    void PlayRewardAD();

    // The service's notices (main thread).
    void onAdReady(std::string_view placement) override;
    void onAdError(std::string_view message) override;
    void onAdStarted(std::string_view placement) override;
    void onAdFinished(std::string_view placement, eng::AdResult result) override;

    // The game identifier passed at initialisation (from the advert settings).
    const std::string& StoreID() const { return storeId_; }

    static void describe(eng::TypeBuilder<ADSmanager>& t);

private:
    eng::AdService* service() const;
    void play(const char* placement);
    void setMixer(const char* parameter, float decibels);
    TimeManager* timeManager();
    SavePoint* savePoint();

    std::string storeId_;
    bool listening_ = false;
    bool pausedBefore_ = false; // the game was paused when the advert on screen began
};

} // namespace game
