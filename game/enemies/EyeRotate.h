#pragma once
// Turns its object smoothly so that it keeps looking at the hero.
#include "engine/core/Describe.h"

namespace game {

class EyeRotate : public eng::Component {
    EMBER_COMPONENT(EyeRotate)
public:
    float speed = 5; // the share of the remaining turn per second
    eng::Ref<eng::Object> target;

    void update() override;

    static void describe(eng::TypeBuilder<EyeRotate>& t)
    {
        t.field("speed", &EyeRotate::speed).field("target", &EyeRotate::target);
    }
};

} // namespace game
