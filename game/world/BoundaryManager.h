#pragma once
// One per room, on the object whose box marks the room's area: while the hero ("Player") is strictly
// inside the box, the room's boundary object (the box the camera keeps inside) is active, otherwise
// not. On each entry the room's number is written to the screen and the pause panel. Checked every
// frame through the scene's RoomBoxes, which skips the rooms far from the hero's height.
#include "engine/core/Describe.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <string>

namespace eng {
class BoxCollider;
class Text;
} // namespace eng

namespace game {

class RoomBoxes;

class BoundaryManager : public eng::Component {
    EMBER_COMPONENT(BoundaryManager)
public:
    eng::Ref<eng::BoxCollider> managerBox; // taken from this object before the first frame
    eng::Ref<eng::Object> player;          // found by the tag "Player" before the first frame
    eng::Ref<eng::Object> boundary;        // this room's "Boundary" object
    std::string LevelNumber;               // the room's number as the player sees it
    eng::Ref<eng::Text> LevelText;
    eng::Ref<eng::Text> LevelTextPause;

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The room box's frame, run by the scene's RoomBoxes only for rooms near the hero: the boundary
    // on while the hero is strictly inside the box, else off. True while inside.
    bool step();

    static void describe(eng::TypeBuilder<BoundaryManager>& t);

private:
    friend class RoomBoxes;
    // The box's bounds, computed again only when the box changed or moved (rooms stand still).
    const eng::Bounds& boxBounds(const eng::BoxCollider& box);

    bool setLevel = true; // the room number still has to be written
    const eng::BoxCollider* boundsOf_ = nullptr;
    eng::Vec2 boundsSize_{0, 0}, boundsOffset_{0, 0};
    uint64_t boundsAt_ = 0;
    eng::Bounds bounds_;
    bool boxChanged_ = false; // the bounds were computed again (RoomBoxes rebuilds its index)
    uint64_t startOrder_ = 0; // set by RoomBoxes: the order rooms run in
    RoomBoxes* rooms_ = nullptr;
};

} // namespace game
