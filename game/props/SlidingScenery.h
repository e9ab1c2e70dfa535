#pragma once
// Scenery on a loop: it slides toward a finish marker and jumps back to a start marker. A wall slides
// on without a pause; a cloud waits at the finish, and can draw a random extra first wait so that a
// sky of clouds drifts out of step.
#include "engine/core/Describe.h"

namespace game {

class BorderWallScript : public eng::Component {
    EMBER_COMPONENT(BorderWallScript)
public:
    float speed = 0; // units per second
    eng::Ref<eng::Object> startSpot;
    eng::Ref<eng::Object> finishSpot;
    int randomSpot = 0; // not used

    void update() override;

    static void describe(eng::TypeBuilder<BorderWallScript>& t)
    {
        t.field("speed", &BorderWallScript::speed).field("startSpot", &BorderWallScript::startSpot);
        t.field("finishSpot", &BorderWallScript::finishSpot)
            .field("randomSpot", &BorderWallScript::randomSpot);
    }
};

class Clouds : public eng::Component {
    EMBER_COMPONENT(Clouds)
public:
    float speed = 0;        // units per second
    float waitTime = 0;     // remaining wait at the finish
    float starWaitTime = 0; // the wait at the finish before the jump back
    eng::Ref<eng::Object> startSpot;
    eng::Ref<eng::Object> finishSpot;
    bool TurnOnRandomTime = false; // the first wait gets a random whole number of seconds more
    bool RefreshedWT = false;      // that change was made
    int randomSpot = 0;            // not used

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<Clouds>& t)
    {
        t.field("speed", &Clouds::speed).field("waitTime", &Clouds::waitTime);
        t.field("starWaitTime", &Clouds::starWaitTime).field("startSpot", &Clouds::startSpot);
        t.field("finishSpot", &Clouds::finishSpot).field("TurnOnRandomTime", &Clouds::TurnOnRandomTime);
        t.field("RefreshedWT", &Clouds::RefreshedWT).field("randomSpot", &Clouds::randomSpot);
    }
};

} // namespace game
