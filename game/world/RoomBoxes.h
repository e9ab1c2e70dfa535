#pragma once
// The scene's room boxes, indexed by height, so that a frame costs only the rooms around the hero
// however tall the world is. Once a frame, at the update of the first room box called, it runs the
// room box of every room whose box spans the hero's height, and of every room the hero was inside
// last frame (to switch it off on leaving). Every other room is outside with its boundary already
// off: running it would change nothing. After a room box is switched on or off, all of them run once.
// Only the room box first in the scene's call order is called per frame; the others wait off the
// scene's update list.
//
// Rooms are taken to stand still: a box moved or resized by code is seen by the index when that
// room runs (it then rebuilds), not while it is far from the hero.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

#include <cstdint>
#include <vector>

namespace eng {
class Scene;
} // namespace eng

namespace game {

class BoundaryManager;

class RoomBoxes : public eng::SceneSystem {
public:
    explicit RoomBoxes(const eng::Scene& scene) : scene_(scene) {}
    // The scene's index, made on first use (from onStart: never while the scene calls its systems).
    static RoomBoxes& of(eng::Scene& scene);

    // A started, switched-on room box takes part; adding twice or removing an unknown one does nothing.
    void add(BoundaryManager& room);
    void remove(BoundaryManager& room);
    int roomCount() const { return int(rooms_.size()); }
    // As of the rooms' last run: the hero was strictly inside some room's box.
    bool heroInsideARoom() const { return !inside_.empty(); }

    // Called by every room box's update: runs the rooms due on the first call of a frame.
    void tick();

private:
    struct Span {
        float minY, maxY;
        BoundaryManager* room;
    };
    void update();
    void rebuild();
    void runAll();
    // Runs a room box; true while the hero is inside it.
    bool run(BoundaryManager& room);

    std::vector<BoundaryManager*> rooms_;  // in the order they first started (the order they run in)
    std::vector<Span> byHeight_;           // rooms with a box and a hero, by their boxes' bottom
    std::vector<BoundaryManager*> others_; // rooms following another hero than the first: every frame
    std::vector<BoundaryManager*> inside_; // rooms the hero was inside last frame
    std::vector<BoundaryManager*> due_;    // scratch: this frame's rooms
    BoundaryManager* driver_ = nullptr;    // the room box the scene calls each frame
    eng::Ref<eng::Object> hero_;           // whose height the index is asked for
    float tallest_ = 0;                    // the tallest box
    uint64_t nextOrder_ = 0;
    uint64_t ranFrame_ = ~uint64_t(0);
    const eng::Scene& scene_;
    bool dirty_ = true;
};

} // namespace game
