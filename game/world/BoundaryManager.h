#pragma once
// One per room, on the object whose box marks the room's area: while the hero ("Player") is strictly
// inside the box, the room's boundary object (the box the camera keeps inside) is active, otherwise
// not. On each entry the room's number is written to the screen and the pause panel.
#include "engine/core/Describe.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <string>

namespace eng {
class BoxCollider;
class Text;
} // namespace eng

namespace game {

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
    void update() override;

    static void describe(eng::TypeBuilder<BoundaryManager>& t);

private:
    // The box's bounds, computed again only when the box changed or moved (rooms stand still).
    const eng::Bounds& boxBounds(const eng::BoxCollider& box);

    bool setLevel = true; // the room number still has to be written
    const eng::BoxCollider* boundsOf_ = nullptr;
    eng::Vec2 boundsSize_{0, 0}, boundsOffset_{0, 0};
    uint64_t boundsAt_ = 0;
    eng::Bounds bounds_;
};

} // namespace game
