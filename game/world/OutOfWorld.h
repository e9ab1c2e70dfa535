#pragma once
// Brings back a hero that has left the world: one outside every room's box for 1 s of game time (put
// into scenery by a teleport and pushed out of it, or through a gap in a border) is put where the
// reset after a death would put it, the respawn point, or the stored save point when that is valid
// and at least as high, and the fall is counted (one more "Fail"). Where neither lies in the world
// (a test world), the hero goes back to where this load placed it. Sits on the run manager's object;
// does nothing in a scene without room boxes, or while the hero is dead or the run ends.
#include "engine/core/Describe.h"

namespace game {

class LevelManager;
class Movement;
class RoomBoxes;

class OutOfWorld : public eng::Component {
    EMBER_COMPONENT(OutOfWorld)
public:
    float graceSeconds = 1; // how long the hero may stay outside every room (game time)

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<OutOfWorld>& t);

private:
    // Where the hero goes back to.
    eng::Vec2 comeBackPoint();
    void bringBack(eng::Object& hero);

    eng::Ref<eng::Object> hero;
    eng::Ref<LevelManager> manager;
    RoomBoxes* rooms = nullptr;
    float outside = 0;   // seconds outside every room so far
    bool placed = false; // `placedAt` holds where this load put the hero
    eng::Vec2 placedAt{0, 0};
};

} // namespace game
