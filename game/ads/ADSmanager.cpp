/*
 * Plays adverts through the platform's AdService and keeps the game paused and silent meanwhile.
 * The first component created becomes `instance`, survives scene loads and registers as the
 * service's listener before initialising it. Both public Play calls go through play(), which does
 * nothing unless the placement is ready. Control comes back in onAdFinished(), which saves the
 * position after a completed rewarded advert, then restores pause and sound from `pausedBefore_`
 * and the player's switches.
 */
#include "game/ads/ADSmanager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "game/world/ProgressKeys.h"
#include "game/world/SavePoint.h"
#include "game/world/TimeManager.h"

namespace game {

eng::Ref<ADSmanager> ADSmanager::instance;
namespace {
// The constant exists for its initialiser, which registers the reset at start-up. The callback
// empties the reference and leaves the object alone.
const bool kFlagsRegistered = eng::StaticState::add([] { ADSmanager::instance.reset(); });
} // namespace

void ADSmanager::describe(eng::TypeBuilder<ADSmanager>& t)
{
    t.field("isTestAD", &ADSmanager::isTestAD).field("ADSisReady", &ADSmanager::ADSisReady);
    t.field("timeMan", &ADSmanager::timeMan).field("save", &ADSmanager::save);
    t.field("sound", &ADSmanager::sound).field("music", &ADSmanager::music);
    t.readOnly<int>("interstitialRequests", [](const ADSmanager& a) { return a.interstitialRequests; });
    t.readOnly<bool>("isInstance", [](const ADSmanager& a) { return instance.get() == &a; });
    t.method("PlayInterstitialAD", &ADSmanager::PlayInterstitialAD);
    t.method("PlayRewardAD", &ADSmanager::PlayRewardAD);
}

eng::AdService* ADSmanager::service() const
{
    return scene().service<eng::AdService>();
}

void ADSmanager::onCreate()
{
    if (ADSmanager* live = instance.get(); live && live != this) {
        scene().destroy(&object());
        return;
    }
    instance = this;
    scene().dontDestroyOnLoad(&object());

    eng::AdSettings settings;
    std::string error;
    if (!eng::AdSettings::load(scene().assets(), settings, error))
        eng::Log::error(error);
    storeId_ = settings.gameId;
    eng::AdService* ads = service();
    if (!ads) {
        eng::Log::warning("ADSmanager: no advertising service; adverts are off");
        return;
    }
    ads->setListener(this);
    listening_ = true;
    // Either flag is enough: with `isTestAD` at its default of true, test adverts run even if the
    // settings say false.
    ads->initialise(storeId_, isTestAD || settings.testMode);
}

void ADSmanager::onDestroy()
{
    if (instance.get() == this)
        instance.reset();
    // A duplicate that destroyed itself in onCreate() never set `listening_`, so its destruction
    // leaves the live instance's registration in place.
    if (eng::AdService* ads = listening_ ? service() : nullptr; ads && ads->listener() == this)
        ads->setListener(nullptr);
    listening_ = false;
}

void ADSmanager::PlayInterstitialAD()
{
    ++interstitialRequests;
    play(interstitialAD);
}

void ADSmanager::PlayRewardAD()
{
    play(rewardedVideo);
}

void ADSmanager::play(const char* placement)
{
    eng::AdService* ads = service();
    if (!ads || !ads->isReady(placement))
        return;
    ads->show(placement);
    setMixer("SoundVolume", kSilentDb);
    setMixer("MusicVolume", kSilentDb);
    if (TimeManager* tm = timeManager()) {
        // Read before DoPause(); read afterwards, it would record the advert's own pause and the
        // game would stay paused when the advert ends.
        pausedBefore_ = tm->isPaused();
        tm->DoPause();
    }
}

void ADSmanager::onAdReady(std::string_view placement)
{
    // Only the rewarded placement pays for a save; a ready interstitial must not light the control.
    if (placement == rewardedVideo)
        ADSisReady = true;
}

void ADSmanager::onAdError(std::string_view message)
{
    ADSisReady = false;
    eng::Log::info(std::string("ADSmanager: ") + std::string(message));
}

void ADSmanager::onAdStarted(std::string_view)
{
}

void ADSmanager::onAdFinished(std::string_view placement, eng::AdResult result)
{
    switch (result) {
    case eng::AdResult::Finished:
        if (placement == rewardedVideo)
            if (SavePoint* s = savePoint())
                s->savePosition();
        break;
    case eng::AdResult::Skipped:
    case eng::AdResult::Failed:
        break;
    default:
        return; // an unknown result leaves the game paused and silent
    }
    // Back to the state before the advert: a game paused then (the pause panel's save control)
    // stays paused.
    if (TimeManager* tm = timeManager())
        tm->endPause(pausedBefore_);
    pausedBefore_ = false;
    // The switches are read when the advert ends, so a group the player has turned off stays at
    // -80 dB instead of returning to 0.
    if (get(prefs(), keys::OffSound) == 0)
        setMixer("SoundVolume", kFullDb);
    if (get(prefs(), keys::OffMusic) == 0)
        setMixer("MusicVolume", kFullDb);
}

void ADSmanager::setMixer(const char* parameter, float decibels)
{
    // One mixer runs per scene; `sound` and `music` name it in data.
    if (eng::AudioSystem* audio = scene().system<eng::AudioSystem>())
        audio->setFloat(parameter, decibels);
}

TimeManager* ADSmanager::timeManager()
{
    if (!timeMan)
        timeMan = scene().findObjectOfType<TimeManager>();
    return timeMan.get();
}

SavePoint* ADSmanager::savePoint()
{
    if (!save)
        save = scene().findObjectOfType<SavePoint>();
    return save.get();
}

} // namespace game
