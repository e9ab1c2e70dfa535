#pragma once
// The zone by the visitor's place: with all six crystals held the visitor is there, otherwise a
// plain figure without crystals stands in her place. Decided again at every entry until all six
// are held; once she is shown the zone rests until the hero leaves it.
#include "engine/core/Describe.h"

namespace eng {
class BoxCollider;
}

namespace game {

class ImpettaShow : public eng::Component {
    EMBER_COMPONENT(ImpettaShow)
public:
    eng::Ref<eng::Object> Impetta;
    eng::Ref<eng::Object> ImpettaNoCrystals;
    eng::Ref<eng::BoxCollider> coll; // its own, taken before the first frame

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerExit(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<ImpettaShow>& t);
};

} // namespace game
