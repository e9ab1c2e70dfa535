#pragma once
// The advert placements. For now only the interstitial request the hero makes, with no service
// behind it; the advertising work replaces it with the real placements.
#include "engine/core/Describe.h"

namespace game {

class ADSmanager : public eng::Component {
    EMBER_COMPONENT(ADSmanager)
public:
    int interstitialRequests = 0; // requests so far (diagnostics and tests)

    // Known limit: counted and logged; no advert service is asked yet.
    void PlayInterstitialAD();

    static void describe(eng::TypeBuilder<ADSmanager>& t)
    {
        t.readOnly<int>("interstitialRequests", [](const ADSmanager& a) { return a.interstitialRequests; });
        t.method("PlayInterstitialAD", &ADSmanager::PlayInterstitialAD);
    }
};

} // namespace game
