#include "game/ads/ADSmanager.h"

#include "engine/core/Log.h"

namespace game {

void ADSmanager::PlayInterstitialAD()
{
    ++interstitialRequests;
    eng::Log::info("ADSmanager: interstitial advert requested");
}

} // namespace game
