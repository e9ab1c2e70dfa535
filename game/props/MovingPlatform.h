#pragma once
// A platform that shuttles between two marker points, waiting at each, and carries the hero while the
// hero touches it. Its stay at a marker runs its wait down twice a frame, so it lasts about half of
// `starWaitTime`.
#include "engine/core/Describe.h"

namespace game {

class MovingPlatform : public eng::Component {
    EMBER_COMPONENT(MovingPlatform)
public:
    float speed = 0;        // units per second
    float waitTime = 0;     // remaining wait at the current target
    float starWaitTime = 0; // the wait each stay starts from
    eng::Ref<eng::Object> Spot1;
    eng::Ref<eng::Object> Spot2;
    eng::Ref<eng::Object> SpotPosition; // the current target

    void onStart() override;
    void update() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<MovingPlatform>& t)
    {
        t.field("speed", &MovingPlatform::speed).field("waitTime", &MovingPlatform::waitTime);
        t.field("starWaitTime", &MovingPlatform::starWaitTime);
        t.field("Spot1", &MovingPlatform::Spot1).field("Spot2", &MovingPlatform::Spot2);
        t.field("SpotPosition", &MovingPlatform::SpotPosition);
    }
};

// Carries the hero while the hero touches it; something else (a clip, a parent) moves it.
class BasicMovPlatform : public eng::Component {
    EMBER_COMPONENT(BasicMovPlatform)
public:
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    static void describe(eng::TypeBuilder<BasicMovPlatform>&) {}
};

// The same carrying, under the name the moved pieces of scenery use.
class PlatformParent : public eng::Component {
    EMBER_COMPONENT(PlatformParent)
public:
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    static void describe(eng::TypeBuilder<PlatformParent>&) {}
};

} // namespace game
