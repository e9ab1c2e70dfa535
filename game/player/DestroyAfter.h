#pragma once
// Destroys its object `delay` seconds of game time after the object starts: a spark, a puff, any
// short-lived thing made from a template.
#include "engine/core/Describe.h"

namespace game {

class DestroyAfter : public eng::Component {
    EMBER_COMPONENT(DestroyAfter)
public:
    float delay = 1;

    void onStart() override;

    static void describe(eng::TypeBuilder<DestroyAfter>& t) { t.field("delay", &DestroyAfter::delay); }
};

} // namespace game
