#pragma once
// The lever arm and the hanging cage of the caged companion. The arm is a platform that sinks slowly
// to its lowered spot under the hero and carries it; the cage, linked to it only by the shared flag
// `PlayerOn`, swings down along its own path while the hero is on the arm and drifts back after,
// its chains animating until it gets there. Once the companion is free ("AstralFree") the full cage
// is gone and the arm shows the dropped, empty one.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
}

namespace game {

class LevelArmScript : public eng::Component {
    EMBER_COMPONENT(LevelArmScript)
public:
    float speed = 0;             // units per second toward SpotPosition
    float waitTime = 0;          // not used
    float starWaitTime = 0;      // not used
    eng::Ref<eng::Object> Spot1; // rest
    eng::Ref<eng::Object> Spot2; // lowered
    eng::Ref<eng::Object> SpotPosition;
    eng::Ref<eng::Object> AstralCage;  // the full cage
    eng::Ref<eng::Object> DroppedCage; // the empty one, once the companion is free
    static bool PlayerOn;              // the hero stands on a lever arm

    void onStart() override;
    void update() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<LevelArmScript>& t);
};

class CageScript : public eng::Component {
    EMBER_COMPONENT(CageScript)
public:
    float speed = 0;             // units per second, set every frame
    float waitTime = 0;          // not used
    float starWaitTime = 0;      // not used
    eng::Ref<eng::Object> Spot1; // while the lever is free
    eng::Ref<eng::Object> Spot2; // while the hero is on the lever
    eng::Ref<eng::Object> SpotPosition;
    eng::Ref<eng::Animator> ChainsAnim; // bools "Up" and "Down"
    eng::Ref<eng::Object> AstralCage;   // the full cage, hidden once the companion is free

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<CageScript>& t);
};

// Marks the dropped cage; it has nothing to do.
class AstralFreeCage : public eng::Component {
    EMBER_COMPONENT(AstralFreeCage)
public:
    static void describe(eng::TypeBuilder<AstralFreeCage>&) {}
};

} // namespace game
