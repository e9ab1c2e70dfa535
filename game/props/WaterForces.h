#pragma once
// Water that pushes the hero: a waterfall zone pushes it up or down, a stream zone sideways, with a
// steady force once per physics step for every body that stays inside. The zone remembers the hero's
// body when the hero first comes in and keeps pushing that body, whichever body stays.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"

namespace eng {
class Body2D;
class BoxCollider;
class SoundClip;
class SoundSource;
} // namespace eng

namespace game {

class WaterFallSuppress : public eng::Component {
    EMBER_COMPONENT(WaterFallSuppress)
public:
    eng::Ref<eng::BoxCollider> coll; // the zone; not read
    eng::Ref<eng::Body2D> Player;    // remembered when the hero enters
    int Force = 10;                  // upward force per stay event; negative pushes down
    eng::Asset<eng::SoundClip> clip; // not read
    eng::Ref<eng::SoundSource> sound;

    void onEnable() override;
    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerStay(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<WaterFallSuppress>& t);
};

class WaterPlayerCollide : public eng::Component {
    EMBER_COMPONENT(WaterPlayerCollide)
public:
    eng::Ref<eng::Body2D> Player; // remembered when the hero enters
    int Force = 15;               // rightward force per stay event; negative pushes left

    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerStay(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<WaterPlayerCollide>& t);
};

} // namespace game
