#include "Simulator.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/ValuePath.h"
#include "game/GameTypes.h"
#include "game/boss/OpenBossRoom.h"
#include "game/player/Collision.h"
#include "game/player/Movement.h"
#include "game/props/InstantBreak.h"
#include "game/world/BoundaryManager.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/CrystalScript.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"
#include "game/world/SavePoint.h"

#include <algorithm>
#include <cmath>

namespace routesolver {
namespace {

using Key = eng::Input::Key;

const char* keyName(Key k)
{
    switch (k) {
    case Key::Left:
        return "Left";
    case Key::Right:
        return "Right";
    case Key::Jump:
        return "Jump";
    default:
        return "Up";
    }
}

// Rounds to the nearest hundredth, halves away from zero: 3.5 gives 350 and -7.254 gives -725.
// Whole numbers let Support compare exactly.
int32_t hundredths(float v)
{
    return int32_t(std::lround(v * 100.0f));
}

} // namespace

Simulator::Simulator() = default;
Simulator::~Simulator() = default;

bool Simulator::load(const SimConfig& config, std::string& error)
{
    eng::EngineConfig ec;
    ec.assetDir = config.assetDir;
    ec.dataDir = config.dataDir;
    ec.headless = true;
    ec.mute = true;
    ec.ads = "never"; // an advert would pause the game on real time
    // The class-wide flags start as in a fresh program (a worker forked later inherits this process's).
    game::resetClassFlags();
    engine_ = std::make_unique<eng::Engine>(ec);
    if (!engine_->init(game::registerGameTypes, error))
        return false;
    if (!engine_->scenes().loadNow(config.scene, error))
        return false;
    eng::Scene& scene = engine_->scene();

    eng::Object* hero = scene.findWithTag("Player");
    if (!hero) {
        error = config.scene + ": no hero tagged \"Player\"";
        return false;
    }
    hero_ = hero;
    heroPath_ = hero->path();
    move_ = hero->getComponent<game::Movement>();
    coll_ = hero->getComponent<game::Collision>();
    body_ = hero->getComponent<eng::Body2D>();
    if (!move_ || !coll_ || !body_) {
        error = config.scene + ": the hero " + heroPath_ + " lacks Movement, Collision or Body2D";
        return false;
    }

    const game::LevelManager* levels = scene.findObjectOfType<game::LevelManager>();
    if (!levels || levels->Boundarys.empty()) {
        error = config.scene + ": no LevelManager with rooms";
        return false;
    }
    std::vector<game::BoundaryManager*> boxes;
    scene.findObjectsOfType(boxes);
    std::vector<const game::BoundaryManager*> listed;
    // Room n must land at index n of rooms_, so a room without a box fails the load; skipping it
    // would shift the number of every room after it.
    for (size_t n = 0; n < levels->Boundarys.size(); ++n) {
        const eng::Object* boundary = levels->Boundarys[n].get();
        eng::BoxCollider* box = nullptr;
        // There is no break: every manager that names this boundary goes into listed, so none of
        // them comes back below as an extra room. If several match, the last one supplies the box.
        for (const game::BoundaryManager* b : boxes)
            if (boundary && b->boundary.get() == boundary) {
                box = b->object().getComponent<eng::BoxCollider>();
                listed.push_back(b);
            }
        // Falls back to a box on the boundary object itself when no manager supplied one.
        if (!box && boundary)
            box = boundary->getComponent<eng::BoxCollider>();
        if (!box) {
            error = config.scene + ": room " + std::to_string(n) + " has no box";
            return false;
        }
        rooms_.push_back(box);
        boundaryPaths_.push_back(boundary ? boundary->path() : std::string());
        const float low = box->bounds().min.y;
        // Room 0 sets the first value, because starting from the field's 0 would give a wrong
        // bottom for a map that lies wholly above y 0.
        bottom_ = n == 0 ? low : std::min(bottom_, low);
    }
    // Rooms of their own outside the level's lists (the block that slides in at the top) follow,
    // lowest first.
    std::vector<const game::BoundaryManager*> extra;
    for (const game::BoundaryManager* b : boxes)
        if (std::find(listed.begin(), listed.end(), b) == listed.end() && b->boundary &&
            b->object().getComponent<eng::BoxCollider>())
            extra.push_back(b);
    // Boxes at equal height keep the order in which the scene search returned them.
    std::stable_sort(extra.begin(), extra.end(),
                     [](const game::BoundaryManager* a, const game::BoundaryManager* b) {
                         return a->object().getComponent<eng::BoxCollider>()->bounds().min.y <
                                b->object().getComponent<eng::BoxCollider>()->bounds().min.y;
                     });
    for (const game::BoundaryManager* b : extra) {
        rooms_.push_back(b->object().getComponent<eng::BoxCollider>());
        boundaryPaths_.push_back(b->boundary->path());
    }
    hasSavePoint_ = scene.findObjectOfType<game::SavePoint>() != nullptr;
    // Comes last because replay() runs whole frames and reads the hero's position before each one.
    if (!config.prelude.empty())
        replay(config.prelude, config.preludeFrames);
    return true;
}

void Simulator::replay(const std::string& prelude, long long frames)
{
    // As `emberleap --input` plays a script: edges cleared, the frame's lines, then the frame.
    eng::InputScript script;
    std::string error;
    if (!script.parse(prelude, "prelude", error)) {
        eng::Log::error(error);
        return;
    }
    eng::Input& in = engine_->input();
    // frame_ is 0 after construction, so a prelude of 300 frames runs frames 1 to 300 and the next
    // step() is frame 301, as in the run that wrote it.
    while (frame_ < frames) {
        in.beginFrame();
        ++frame_;
        script.apply(*engine_, frame_);
        lastX_ = heroPosition().x;
        engine_->frame(kFrameTime);
    }
    // The run rests between actions, so no key is held where the prelude ends; say so to the input.
    for (size_t k = 0; k < size_t(Key::Count); ++k) {
        // The script set its keys without going through press(), so held_ knows nothing of them.
        // Marking each key as held first makes press() queue a release instead of ignoring it; the
        // releases go out with the next step().
        held_[k] = true;
        press(Key(k), false);
    }
}

// Tests the boxes in index order, so where two overlap the level's own room wins over an extra
// one. A point exactly on an edge shared by two boxes is in neither.
int Simulator::roomAt(float x, float y) const
{
    for (size_t i = 0; i < rooms_.size(); ++i) {
        const eng::BoxCollider* box = rooms_[i].get();
        if (!box)
            continue;
        const eng::Bounds b = box->bounds();
        if (b.min.x < x && x < b.max.x && b.min.y < y && y < b.max.y)
            return int(i);
    }
    return -1;
}

// Subtracts the pivot from the world box: with the pivot at x 10 and a box from 9.6 to 10.4, the
// offsets are -0.4 and 0.4. A hero without a collider gets a default Bounds.
eng::Bounds Simulator::heroExtent() const
{
    eng::Bounds b;
    const eng::Collider* c = hero_->getComponent<eng::Collider>();
    if (!c)
        return b;
    const eng::Vec2 p = heroPosition();
    b = c->bounds();
    b.min -= p;
    b.max -= p;
    return b;
}

std::vector<Waypoint> Simulator::waypoints() const
{
    std::vector<Waypoint> crystals, triggers;
    eng::Scene& scene = engine_->scene();
    std::vector<game::CrystalScript*> found;
    std::vector<game::OpenBossRoom*> openers;
    for (int i = 0; i < scene.rootCount(); ++i) {
        scene.root(i)->getComponentsInChildren(found, true);
        scene.root(i)->getComponentsInChildren(openers, true);
    }
    for (const game::CrystalScript* c : found) {
        const eng::Collider* box = c->object().getComponent<eng::Collider>();
        // A stored value of 1 means taken. The crystal's key travels with the waypoint, so that
        // waypointDone() can ask for the same value later.
        if (box && get(c->prefs(), game::IntKey{c->CrystalID}) != 1)
            crystals.push_back({c->object().path(), box->bounds(), c->CrystalID});
    }
    std::stable_sort(crystals.begin(), crystals.end(),
                     [](const Waypoint& a, const Waypoint& b) { return a.box.min.y < b.box.min.y; });
    // A trigger is listed whether or not it has been used. Its empty key is what sends
    // waypointDone() to the opener instead of the progress store.
    for (const game::OpenBossRoom* o : openers)
        if (const eng::Collider* box = o->object().getComponent<eng::Collider>())
            triggers.push_back({o->object().path(), box->bounds(), {}});
    crystals.insert(crystals.end(), triggers.begin(), triggers.end());
    return crystals;
}

bool Simulator::waypointDone(const Waypoint& w) const
{
    if (!w.key.empty())
        return get(engine_->prefs(), game::IntKey{w.key}) == 1;
    // The trigger is looked up by path on each call, so the waypoint holds no pointer into the
    // scene. An object that is not found, or has no opener, counts as not done.
    const eng::Object* o = engine_->scene().findPath(w.name);
    const game::OpenBossRoom* opener = o ? o->getComponent<game::OpenBossRoom>() : nullptr;
    return opener && opener->opened();
}

int Simulator::waitForOpenings(int maxFrames)
{
    std::vector<game::OpenBossRoom*> openers;
    engine_->scene().findObjectsOfType(openers);
    // A block counts as moving until its x is exactly 0, even while sliding() is false, so an
    // opened way whose block is still off its place keeps the wait going. Openers without a block
    // are passed over.
    auto moving = [&] {
        for (const game::OpenBossRoom* o : openers) {
            const eng::Object* block = o->Rooms.get();
            if (o->opened() && block && (o->sliding() || block->position().x != 0.0f))
                return true;
        }
        return false;
    };
    // The releases are only queued here. If nothing is moving, no frame runs and they wait for the
    // next step().
    for (size_t k = 0; k < size_t(Key::Count); ++k)
        press(Key(k), false);
    int frames = 0;
    while (frames < maxFrames && moving()) {
        step();
        ++frames;
    }
    return frames;
}

eng::Vec2 Simulator::heroPosition() const
{
    return eng::Vec2(hero_->position());
}

// Ignores a key that is already in the wanted state, so callers can release every key freely and
// the script gets a line only for a real change. held_ changes at once, the engine's input only at
// the next step().
void Simulator::press(Key k, bool held)
{
    if (held_[size_t(k)] == held)
        return;
    held_[size_t(k)] = held;
    pending_.push_back({k, held});
}

void Simulator::step()
{
    // The app's order: edges cleared, the frame's script actions, then the frame.
    eng::Input& in = engine_->input();
    // Must come before setKey(), or it would clear the edges of the very changes this frame is
    // meant to see.
    in.beginFrame();
    // Counted before the changes are recorded, so their script lines carry the number of the frame
    // about to run.
    ++frame_;
    for (const KeyChange& c : pending_) {
        in.setKey(c.key, c.held, 1);
        if (recorder_)
            recorder_->add(frame_, std::string(c.held ? "hold " : "release ") + keyName(c.key));
    }
    pending_.clear();
    // Taken before the frame runs, so that isResting() can measure how far the hero moved during
    // it.
    lastX_ = heroPosition().x;
    engine_->frame(kFrameTime);
}

// Call it while frame_ is still 0: the lines are written and recorded for frame 1, and the script
// is applied with the frame number reached here.
void Simulator::placeAtStart(float x, float y)
{
    // The same lines a script carries, applied through the script runner before frame 1.
    const std::string sx = scriptNumber(x), sy = scriptNumber(y);
    std::vector<std::string> actions;
    if (hasSavePoint_)
        actions = {"pref.float posX " + sx, "pref.float posY " + sy, "pref.float LastX " + sx,
                   "pref.float LastY " + sy};
    actions.push_back("set " + heroPath_ + ".position " + sx + " " + sy);
    std::string text;
    for (const std::string& a : actions)
        text += "1 " + a + "\n";
    eng::InputScript script;
    std::string error;
    if (!script.parse(text, "placement", error)) {
        eng::Log::error(error);
        return;
    }
    // The recorder gets the same strings that were just parsed, so a replay places the hero from
    // identical numbers.
    if (recorder_)
        for (const std::string& a : actions)
            recorder_->add(1, a);
    eng::Input& in = engine_->input();
    in.beginFrame();
    ++frame_;
    script.apply(*engine_, frame_);
    for (const KeyChange& c : pending_)
        in.setKey(c.key, c.held, 1);
    pending_.clear();
    lastX_ = heroPosition().x;
    engine_->frame(kFrameTime);
}

void Simulator::teleport(const Spot& spot)
{
    // Keys left over from the previous action would move the hero during the two frames below;
    // their releases go out with the first.
    for (size_t k = 0; k < size_t(Key::Count); ++k)
        press(Key(k), false);
    const eng::Vec3 at(spot.x, spot.y, 0);
    move_->resetMotion();
    hero_->setPosition(at);
    // The room boxes follow the hero in one frame; the room check then runs on the next.
    step();
    game::CheckPlayerPos::CheckPos = true;
    step();
    // The two frames may have moved the hero or set it falling, so its motion is cleared and its
    // position set a second time.
    move_->resetMotion();
    hero_->setPosition(at);
}

// Reads the hero's dead field by name through the scene. A value that is missing or not a boolean
// counts as alive.
bool Simulator::isDead() const
{
    eng::ValuePath p{eng::ValuePath::Kind::ComponentField, heroPath_, "Movement", "dead"};
    nlohmann::json v = eng::readValue(engine_->scene(), p);
    return v.is_boolean() && v.get<bool>();
}

bool Simulator::isResting() const
{
    const game::Movement& m = *move_;
    const eng::Vec2 v = body_->velocity();
    for (bool h : held_)
        if (h)
            return false;
    // The charge level is not asked for: a charge step still waiting at a jump may complete after a
    // short flight has landed, and then the level stays raised on the ground until the next flight.
    // Nor is the crouch, with no key held: a release swallowed by a dialogue that began during the
    // charge leaves the hero crouched until the next press, which jumps as from any rest.
    return coll_->onGround && m.canMove && !m.Stunned && !m.wallJumped && !m.isHitted && m.GetThePower &&
           engine_->input().getAxis("Horizontal") == 0 && std::fabs(v.x) < 0.05f && std::fabs(v.y) < 0.05f &&
           std::fabs(heroPosition().x - lastX_) < 0.001f && !onGivingWay();
}

bool Simulator::crouchedAtRest() const
{
    for (bool h : held_)
        if (h)
            return false;
    return move_->Sit && isResting();
}

bool Simulator::onGivingWay() const
{
    // A plank that breaks at once under the hero is no place to plan from: the continuous run would
    // find it gone, or falling, by the time it got there.
    const eng::PhysicsWorld* world = engine_->scene().system<eng::PhysicsWorld>();
    // The same circle at the feet as in here(), so the plank tested is found the way a spot's
    // support is.
    const eng::Collider* under = world
                                     ? world->overlapCircle(heroPosition() + coll_->bottomOffset,
                                                            game::Collision::kFeetRadius, coll_->groundLayer)
                                     : nullptr;
    return under && under->object().getComponentInParent<game::BreakWoodPlatform>();
}

// Held keys, the input axis, the last movement in x and the plank test also count in isResting()
// but are not printed, so a hero that looks still in this text may yet fail the test.
std::string Simulator::restState() const
{
    const game::Movement& m = *move_;
    const eng::Vec2 p = heroPosition(), v = body_->velocity();
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "at (%.2f, %.2f) moving (%.2f, %.2f), onGround %d canMove %d Stunned %d HOHO %d Sit %d "
                  "wallJumped %d isHitted %d GetThePower %d jumpForce %.0f",
                  p.x, p.y, v.x, v.y, coll_->onGround, m.canMove, m.Stunned, m.HOHO, m.Sit, m.wallJumped,
                  m.isHitted, m.GetThePower, m.jumpForce);
    return buf;
}

Spot Simulator::here() const
{
    Spot s;
    const eng::Vec2 p = heroPosition();
    s.x = p.x;
    s.y = p.y;
    s.room = roomAt(p.x, p.y);
    const eng::PhysicsWorld* world = engine_->scene().system<eng::PhysicsWorld>();
    const eng::Collider* under =
        world
            ? world->overlapCircle(p + coll_->bottomOffset, game::Collision::kFeetRadius, coll_->groundLayer)
            : nullptr;
    if (under) {
        // The box is read where it is now, so a platform that has moved gives another key and does
        // not match its earlier self.
        const eng::Bounds b = under->bounds();
        s.support = {hundredths(b.min.x), hundredths(b.min.y), hundredths(b.max.x), hundredths(b.max.y)};
    }
    return s;
}

// Starts from the default result, Lost, and changes it only on rest or death. The key releases go
// out with its first frame.
Landing Simulator::settle(int maxFrames)
{
    for (size_t k = 0; k < size_t(Key::Count); ++k)
        press(Key(k), false);
    Landing out;
    // The margin of 5 units lets the hero dip a little below the lowest room before it is given
    // up.
    const float lostBelow = bottom_ - 5;
    int rest = 0;
    for (int f = 0; f < maxFrames; ++f) {
        step();
        ++out.frames;
        // One stunned frame is enough, and the flag stays set even when the hero later rests
        // normally.
        if (move_->Stunned)
            out.hard = true;
        if (heroPosition().y < lostBelow)
            return out;
        // Any frame that fails the test starts the count again, so a moment of stillness between
        // two bounces is not taken for a landing. With kRestFrames at 3, the earliest return as
        // Rested is after the third frame.
        rest = isResting() ? rest + 1 : 0;
        if (rest >= kRestFrames) {
            out.result = Landing::Result::Rested;
            out.spot = here();
            return out;
        }
    }
    // Reached only when the frames have run out, so a Dead landing carries the full maxFrames in
    // its frame count.
    if (isDead())
        out.result = Landing::Result::Dead;
    return out;
}

Landing Simulator::perform(const Action& a)
{
    // Direction 0 also maps to Right, which matters only for walks: a jump presses this key only
    // when dir is not 0, and actionsToTry() has no walk with dir 0.
    const Key dirKey = a.dir < 0 ? Key::Left : Key::Right;
    int frames = 0;
    if (a.kind == Action::Kind::Walk) {
        press(dirKey, true);
        // The wall test starts with the 22nd frame (f is 21), which leaves the hero time to get up
        // to speed. Walks of 6, 12 or 18 frames therefore end early only by leaving the ground.
        for (int f = 0; f < a.amount; ++f) {
            step();
            ++frames;
            // Let go once airborne (there is no steering in the air) or when a wall stops the walk.
            if (!coll_->onGround || (f > 20 && std::fabs(body_->velocity().x) < 0.01f))
                break;
        }
    } else {
        press(Key::Jump, true);
        if (a.dir != 0)
            press(dirKey, true);
        // One frame with Jump down has to run before the loop, which reads the charging state that
        // this press brings about.
        step();
        ++frames;
        const int maxCharge = 120;
        // Stops at the first frame whose level is at or past the wanted one, when the charge ends
        // by itself, or at 120 frames counting the press, so a level that is never reached cannot
        // hang the worker.
        while (move_->Sit && move_->jumpForce < float(a.amount) && frames < maxCharge) {
            step();
            ++frames;
        }
        press(Key::Jump, false);
        // Jump's release gets a frame of its own while the direction is still held. settle() lets
        // go of every key, so without this step the direction would be dropped in the same frame
        // and the jump could lose its side.
        step();
        ++frames;
    }
    // The frames already used come off the limit and are added back afterwards: a walk of 25
    // frames leaves settle() 875, and the total stays within 900.
    Landing out = settle(kMaxActionFrames - frames);
    out.frames += frames;
    return out;
}

} // namespace routesolver
