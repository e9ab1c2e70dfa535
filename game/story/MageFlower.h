#pragma once
// The mage and his golden flower. Once the hero has the watering can ("MageFlower" 1), touching the
// flower waters it: it changes colour, the mage grabs it and both leave (achievement 6), and from
// then on ("MageFlower" 2) they are at the mage's house.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
}

namespace game {

class ShowAchievement;

class GoldenFlower : public eng::Component {
    EMBER_COMPONENT(GoldenFlower)
public:
    eng::Ref<eng::Animator> anim; // the flower's: trigger "ChangeColor"
    eng::Ref<eng::Object> Mage;
    eng::Ref<eng::Animator> MageAnim; // trigger "MageGrabbing"
    int MageFlower = 0;               // the key as last read
    eng::Ref<ShowAchievement> Achievement;

    void onStart() override;
    void onEnable() override;
    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine MageGrabbing();

    static void describe(eng::TypeBuilder<GoldenFlower>& t);

private:
    bool grabbing_ = false; // watered in this scene; the mage has not left yet
};

class MageHouse : public eng::Component {
    EMBER_COMPONENT(MageHouse)
public:
    eng::Ref<eng::Object> Mage;   // at the house
    eng::Ref<eng::Object> Flower; // at the house

    void onStart() override;

    static void describe(eng::TypeBuilder<MageHouse>& t)
    {
        t.field("Mage", &MageHouse::Mage).field("Flower", &MageHouse::Flower);
    }
};

} // namespace game
