#pragma once
// A spinning spiked hazard that travels a closed route of points, waiting at each.
#include "engine/core/Describe.h"

#include <vector>

namespace game {

class SpikePatrol : public eng::Component {
    EMBER_COMPONENT(SpikePatrol)
public:
    float speed = 2;                         // units per second
    float starWaitTime = 0;                  // seconds of wait at each point
    int speedRotate = 180;                   // spin of Body in degrees per second
    std::vector<eng::Ref<eng::Object>> Spot; // the closed route, at least two points
    int SpotNum = 1;
    eng::Ref<eng::Object> SpotPosition;
    eng::Ref<eng::Object> NextSpot;
    eng::Ref<eng::Object> Body; // the spinning part

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<SpikePatrol>& t);

private:
    void nextPoint();

    float waitTime = 0;
};

} // namespace game
