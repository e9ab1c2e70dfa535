#pragma once
// The watering can for the mage's golden flower: taken once for the whole progress ("MageFlower").
#include "engine/core/Describe.h"

namespace game {

class AudioManager;

class WateringCan : public eng::Component {
    EMBER_COMPONENT(WateringCan)
public:
    eng::Ref<AudioManager> sound; // empty: the scene's first

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<WateringCan>& t) { t.field("sound", &WateringCan::sound); }
};

} // namespace game
