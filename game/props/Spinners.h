#pragma once
// Scenery that turns: two plain spinners (a cog, a fan, a wheel of the ruins) and a piece that keeps
// turning its x axis toward the hero (a lantern's beam, a watching statue).
#include "engine/core/Describe.h"

namespace game {

// Turns about the view axis by `speed` degrees per second; positive turns counter-clockwise.
class RotateObject : public eng::Component {
    EMBER_COMPONENT(RotateObject)
public:
    int speed = 0;

    void update() override;

    static void describe(eng::TypeBuilder<RotateObject>& t) { t.field("speed", &RotateObject::speed); }
};

// The same spinner under the name its scenery uses.
class RotateScript : public eng::Component {
    EMBER_COMPONENT(RotateScript)
public:
    int speedRotate = 0;

    void update() override;

    static void describe(eng::TypeBuilder<RotateScript>& t)
    {
        t.field("speedRotate", &RotateScript::speedRotate);
    }
};

// Swings its x axis toward `Player` by a share of the remaining turn (frame time × speed), never
// overshooting.
class RotateObjectTo : public eng::Component {
    EMBER_COMPONENT(RotateObjectTo)
public:
    eng::Ref<eng::Object> Player;
    float speed = 0;

    void update() override;

    static void describe(eng::TypeBuilder<RotateObjectTo>& t)
    {
        t.field("Player", &RotateObjectTo::Player).field("speed", &RotateObjectTo::speed);
    }
};

} // namespace game
