#pragma once
// Drives one headless engine with the game loaded, the way the app does: per frame the input edges
// are cleared, the keys of that frame are set (as a script would set them), then one frame of 0.02 s
// runs. It knows the scene's hero and rooms, tells when the hero rests, and performs actions from
// rest. A recorder, when attached, receives every key change with its frame number, so a
// continuous run can be written out as a script that `emberleap --headless --dt 0.02` replays.
//
// One Simulator per process: the game keeps class-wide flags (the room check flag, single
// instances), so two loaded scenes in one process would disturb each other.
#include "RouteTypes.h"
#include "ScriptRecorder.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Body2D;
class BoxCollider;
class Object;
} // namespace eng

namespace game {
class Collision;
class Movement;
} // namespace game

namespace routesolver {

struct SimConfig {
    std::filesystem::path assetDir;
    std::filesystem::path dataDir; // empty: progress in memory only
    std::string scene;
    // What the continuous run has done so far (its script text and frame count): a worker replays
    // it after loading, so its scene starts where the run stands (crystals taken, a way opened).
    std::string prelude;
    long long preludeFrames = 0;
};

// Something on the way that the run must touch: a crystal or the trigger that opens the way at the
// top. `box` is its collider's box.
struct Waypoint {
    std::string name; // its object path
    eng::Bounds box;
    std::string key; // the progress key it sets when taken ("Crystal_3"), empty for a trigger
};

class Simulator {
public:
    static constexpr float kFrameTime = 0.02f;
    // Consecutive resting frames before a landing counts as rest.
    static constexpr int kRestFrames = 3;
    // Frames an action may take from its first input to rest.
    static constexpr int kMaxActionFrames = 900;

    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Starts the engine and loads the scene; false with one line (no hero tagged "Player", no
    // LevelManager with rooms, a broken asset).
    bool load(const SimConfig& config, std::string& error);

    void setRecorder(ScriptRecorder* r) { recorder_ = r; }
    // The number of the next frame to run (frames count from 1).
    long long nextFrame() const { return frame_ + 1; }

    // The map's rooms (the level's lists, 0 up) and after them any room of its own outside those
    // lists (the block of rooms that slides in at the top), lowest first.
    int roomCount() const { return int(rooms_.size()); }
    // The room whose box holds `x, y` strictly, or -1. Boxes are read as they are now: a room that
    // moves (the sliding block) is found where it went.
    int roomAt(float x, float y) const;
    // The object path of room n's boundary object (active while the hero is in the room).
    const std::string& boundaryPath(int room) const { return boundaryPaths_[size_t(room)]; }
    // The lowest point of any room: below it the hero is lost.
    float worldBottom() const { return bottom_; }
    // True when the scene places the hero from the progress store before its first frame.
    bool hasSavePoint() const { return hasSavePoint_; }
    // Where the scene put the hero.
    eng::Vec2 heroPosition() const;
    // The hero's collider box around its pivot (min and max offsets), to tell when it overlaps a box.
    eng::Bounds heroExtent() const;

    // The crystals not yet taken, lowest first, then the triggers that open the way at the top.
    std::vector<Waypoint> waypoints() const;
    // True once `w` is done: its key set, or, for a trigger, the way it opens has begun opening.
    bool waypointDone(const Waypoint& w) const;
    // Runs frames with no key held while a way that has begun opening is still on the move (the
    // block of rooms sliding in), at most `maxFrames`; returns the frames run.
    int waitForOpenings(int maxFrames);
    // The hero's object path, as scripts name it.
    const std::string& heroPath() const { return heroPath_; }

    // The first frame's placement, before any frame has run: the progress keys that the scene's save
    // point reads (when it has one) and a teleport, recorded as script lines for frame 1; then runs
    // frame 1.
    void placeAtStart(float x, float y);
    // Search only (not recordable): moves the hero to `spot`, activates its rooms and puts it at rest.
    void teleport(const Spot& spot);

    // Runs frames with no key held until the hero rests (Rested), dies, falls out of the world or
    // `maxFrames` pass (Lost).
    Landing settle(int maxFrames = kMaxActionFrames);
    // Performs `a` from rest and runs until the hero rests again.
    Landing perform(const Action& a);

    // The hero's spot as it stands now (room -1 and an empty support when in the air).
    Spot here() const;
    // On the ground (not a plank that gives way at once), able to walk, no charge, bounce or stun, no
    // key held, and still.
    bool isResting() const;
    // Resting crouched with no key held: a jump release swallowed by a dialogue that began during the
    // charge. No walk moves the hero from there (the workers, which reset the hero, never see it).
    bool crouchedAtRest() const;
    // The hero's state as the rest test sees it, for messages: "at (x, y) moving (vx, vy), ...".
    std::string restState() const;

private:
    void press(eng::Input::Key k, bool held);
    void step();
    bool isDead() const;
    // Standing on a prop that gives way at once (not a rest).
    bool onGivingWay() const;

    std::unique_ptr<eng::Engine> engine_;
    ScriptRecorder* recorder_ = nullptr;
    long long frame_ = 0;
    struct KeyChange {
        eng::Input::Key key;
        bool held;
    };
    std::vector<KeyChange> pending_;
    bool held_[size_t(eng::Input::Key::Count)] = {};

    eng::Ref<eng::Object> hero_;
    eng::Ref<game::Movement> move_;
    eng::Ref<game::Collision> coll_;
    eng::Ref<eng::Body2D> body_;
    std::string heroPath_;
    void replay(const std::string& prelude, long long frames);

    std::vector<eng::Ref<eng::BoxCollider>> rooms_;
    std::vector<std::string> boundaryPaths_;
    float bottom_ = 0;
    float lastX_ = 0; // the hero's x before the last frame
    bool hasSavePoint_ = false;
};

} // namespace routesolver
