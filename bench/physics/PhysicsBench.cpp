// One physics step of a room and 10,000 circle probes, through the engine's physics layer and the same
// work on Box2D directly. The layer's overhead is the difference between the pairs of figures.
#include "BenchRoom.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/ProgressStore.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

namespace {

using bench::RoomPlan;
using eng::Vec2;

constexpr float kStep = 0.02f;
constexpr float kProbeRadius = 0.25f;
// Both rooms run these steps in their constructors, outside the timed loop. At 0.02 s each that is
// 2 s of simulated time for the loose bodies to drop from their starting places.
constexpr int kWarmUpSteps = 100;

// A trigger handler of the kind the game has: counts, and pushes the hero while it stays.
class ZoneHandler : public eng::Component {
    EMBER_COMPONENT(ZoneHandler)
public:
    long events = 0;
    void onTriggerEnter(const eng::Contact&) override { ++events; }
    void onTriggerStay(const eng::Contact& c) override
    {
        // Anything in the zone counts, but only the hero carries the "Player" tag. EngineRoom
        // gives that object a Body2D, which is why the result is used without a check.
        ++events;
        if (c.otherObject->compareTag("Player"))
            c.otherObject->getComponent<eng::Body2D>()->addForce({0, 1});
    }
    void onTriggerExit(const eng::Contact&) override { ++events; }
    static void describe(eng::TypeBuilder<ZoneHandler>&) {}
};

// The per-step input both versions get: the hero walks to and fro, one loose body is kicked.
Vec2 heroSpeed(long step)
{
    // Integer division turns the hero round every 40 steps, or 0.8 s: steps 0 to 39 give -3, steps
    // 40 to 79 give 3.
    return Vec2((step / 40) % 2 ? 3.0f : -3.0f, 0);
}
Vec2 kick(long step)
{
    // The sideways part cycles through -1, 0 and 1. As 3 and the 20 loose bodies share no factor,
    // a body gets all three in turn: body 0 is kicked at steps 0, 20 and 40 with -1, 1 and 0.
    return Vec2((step % 3) - 1.0f, 3.0f);
}

// ---- Through the engine --------------------------------------------------------------------------

class EngineRoom {
public:
    explicit EngineRoom(const RoomPlan& plan) : scene_(input_, prefs_, assets_, types_)
    {
        // These indices are the ones given to setLayer() below, and 9 is also the layer the probes
        // look for.
        eng::PhysicsSettings settings;
        settings.layerNames[8] = "Player";
        settings.layerNames[9] = "Ground";
        settings.layerNames[13] = "Trigger";
        settings.layerNames[16] = "Props";
        eng::installPhysics(scene_, settings);
        world_ = scene_.system<eng::PhysicsWorld>();
        groundMask_ = eng::LayerMask::of(9);

        eng::Object* room = scene_.createObject("Room", nullptr, true);
        for (const bench::Rect& r : plan.solids) {
            eng::Object* tile = scene_.createObject("Solid", room);
            tile->setLayer(9);
            tile->setPosition2D(r.center);
            tile->addComponent<eng::BoxCollider>()->setSize(r.size);
        }
        for (const bench::Rect& r : plan.triggers) {
            eng::Object* zone = scene_.createObject("Zone", room);
            zone->setLayer(13);
            zone->setPosition2D(r.center);
            auto* box = zone->addComponent<eng::BoxCollider>();
            box->setSize(r.size);
            box->setIsTrigger(true);
            zone->addComponent<ZoneHandler>();
        }
        eng::Object* hero = scene_.createObject("Hero", room);
        hero->setTag("Player");
        hero->setLayer(8);
        hero->setPosition2D(plan.hero);
        hero_ = hero->addComponent<eng::Body2D>();
        hero_->setFreezeRotation(true);
        hero->addComponent<eng::CapsuleCollider>()->setSize({0.8f, 1.6f});
        for (size_t i = 0; i < plan.loose.size(); ++i) {
            eng::Object* o = scene_.createObject("Loose", room);
            o->setLayer(16);
            o->setPosition2D(plan.loose[i]);
            loose_.push_back(o->addComponent<eng::Body2D>());
            // Odd bodies are circles and even ones boxes, as in RawRoom. Sizes here are full
            // widths, so 0.8 matches the half width of 0.4 that SetAsBox takes there.
            if (i % 2)
                o->addComponent<eng::CircleCollider>()->setRadius(0.4f);
            else
                o->addComponent<eng::BoxCollider>()->setSize({0.8f, 0.8f});
        }
        // The tree under the room is complete before it is attached, and attached before the
        // warm-up steps the world.
        scene_.attach(room);
        for (int i = 0; i < kWarmUpSteps; ++i)
            step();
    }
    // A destructor's body runs before any member is destroyed, so the scene is emptied while the
    // input, store, assets and types it was built with still exist.
    ~EngineRoom() { scene_.clear(); }

    void step()
    {
        // Only the sideways speed is imposed. Keeping the vertical one lets gravity and the zones'
        // push add up from step to step.
        hero_->setVelocity(Vec2(heroSpeed(steps_).x, hero_->velocity().y));
        // Kicks one body a step in rotation: with 20 bodies, step 23 kicks number 3. The plan must
        // hold at least one loose body, or the remainder divides by zero.
        loose_[size_t(steps_ % long(loose_.size()))]->addForce(kick(steps_), eng::ForceMode::Impulse);
        world_->physicsStep(kStep);
        ++steps_;
    }
    // Counts points, not colliders: a probe that touches several solids still adds 1.
    int probe(const std::vector<Vec2>& points) const
    {
        int hits = 0;
        for (const Vec2& p : points)
            hits += world_->overlapCircle(p, kProbeRadius, groundMask_) != nullptr;
        return hits;
    }
    int bodies() const { return world_->bodyCount(); }

private:
    // These four must stay above scene_. Members are built in the order of declaration and
    // destroyed in reverse, so they exist before the scene that is constructed with them and
    // outlive it.
    eng::Input input_;
    eng::ProgressStore prefs_;
    eng::AssetDatabase assets_;
    eng::TypeRegistry types_;
    eng::Scene scene_;
    eng::PhysicsWorld* world_ = nullptr;
    eng::LayerMask groundMask_;
    eng::Body2D* hero_ = nullptr;
    std::vector<eng::Body2D*> loose_;
    long steps_ = 0;
};

// ---- Straight on Box2D ---------------------------------------------------------------------------

constexpr uint16 kGround = 1, kPlayer = 2, kTrigger = 4, kProps = 8;

// Box2D reports here each pair of fixtures that starts or stops touching, solid pairs included.
// RawRoom::step() adds the lasting sensor contacts, which Box2D has no callback for.
class CountingListener : public b2ContactListener {
public:
    long events = 0;
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
};

// Builds the plan with bare Box2D calls, keeping the sizes, masses, inputs and step length of
// EngineRoom. A change to one room's content has to be made in the other too, or the two timings
// no longer measure the same work.
class RawRoom {
public:
    explicit RawRoom(const RoomPlan& plan) : world_(b2Vec2(0, -9.81f))
    {
        world_.SetContactListener(&listener_);
        auto add = [&](b2BodyType type, Vec2 at, const b2Shape& shape, uint16 category, bool sensor) {
            b2BodyDef def;
            def.type = type;
            def.position.Set(at.x, at.y);
            b2Body* body = world_.CreateBody(&def);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = sensor ? 0.0f : 1.0f;
            fd.friction = 0.4f;
            fd.isSensor = sensor;
            fd.filter.categoryBits = category;
            // Box2D clones the shape here, so callers can pass shapes that live on their own
            // stack.
            body->CreateFixture(&fd);
            return body;
        };
        for (const bench::Rect& r : plan.solids) {
            b2PolygonShape box;
            box.SetAsBox(r.size.x / 2, r.size.y / 2);
            add(b2_staticBody, r.center, box, kGround, false);
        }
        for (const bench::Rect& r : plan.triggers) {
            b2PolygonShape box;
            box.SetAsBox(r.size.x / 2, r.size.y / 2);
            triggers_.push_back(add(b2_staticBody, r.center, box, kTrigger, true));
        }
        {
            // The hero is built without add() because he needs a fixed rotation and three fixtures
            // on one body.
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.position.Set(plan.hero.x, plan.hero.y);
            hero_ = world_.CreateBody(&def);
            // A box and two circles make up the 0.8 by 1.6 capsule: circles of radius 0.4 centred
            // 0.4 above and below the middle reach 0.8 each way. The box is 0.01 narrower on each
            // side than the circles.
            b2PolygonShape box;
            box.SetAsBox(0.39f, 0.4f);
            b2CircleShape top, bottom;
            top.m_radius = bottom.m_radius = 0.4f;
            top.m_p.Set(0, 0.4f);
            bottom.m_p.Set(0, -0.4f);
            for (const b2Shape* s : {static_cast<const b2Shape*>(&box), static_cast<const b2Shape*>(&top),
                                     static_cast<const b2Shape*>(&bottom)}) {
                b2FixtureDef fd;
                fd.shape = s;
                fd.density = 1;
                fd.friction = 0.4f;
                fd.filter.categoryBits = kPlayer;
                hero_->CreateFixture(&fd);
            }
            setMass(hero_, 1);
        }
        for (size_t i = 0; i < plan.loose.size(); ++i) {
            b2PolygonShape box;
            box.SetAsBox(0.4f, 0.4f);
            b2CircleShape circle;
            circle.m_radius = 0.4f;
            // The cast gives both branches of the choice a common type; a circle and a polygon
            // shape have none by themselves.
            b2Body* b = add(b2_dynamicBody, plan.loose[i], i % 2 ? static_cast<const b2Shape&>(circle) : box,
                            kProps, false);
            setMass(b, 1);
            loose_.push_back(b);
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            step();
    }

    void step()
    {
        hero_->SetLinearVelocity(b2Vec2(heroSpeed(steps_).x, hero_->GetLinearVelocity().y));
        const Vec2 k = kick(steps_);
        // The last argument wakes the body. Box2D ignores an impulse on a sleeping one, and the
        // kicks would then be lost.
        loose_[size_t(steps_ % long(loose_.size()))]->ApplyLinearImpulseToCenter(b2Vec2(k.x, k.y), true);
        // 8 velocity and 3 position iterations; more of either makes each step costlier.
        world_.Step(kStep, 8, 3);
        // What the engine's stays amount to: every touching sensor contact, and the hero's push.
        for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) {
                // The contact list also holds pairs whose bounding boxes merely overlap, hence the
                // IsTouching() test. Contacts are per pair of fixtures, so a hero with two of his
                // three fixtures in a zone adds two events and gets two pushes.
                ++listener_.events;
                // The hero's fixture can be on either side of the contact. The force is added
                // after Step(), so it takes effect in the next one.
                if (c->GetFixtureA()->GetBody() == hero_ || c->GetFixtureB()->GetBody() == hero_)
                    hero_->ApplyForceToCenter(b2Vec2(0, 1), true);
            }
        ++steps_;
    }

    int probe(const std::vector<Vec2>& points) const
    {
        // Receives the candidates of one box query. Returning true asks for the next fixture and
        // false ends the query.
        struct Query : b2QueryCallback {
            const b2Shape* probe;
            b2Transform xf;
            bool hit = false;
            bool ReportFixture(b2Fixture* f) override
            {
                // Does the work of groundMask_ in EngineRoom: zones, loose bodies and the hero are
                // passed over.
                if (!(f->GetFilterData().categoryBits & kGround))
                    return true;
                // The query compares enlarged bounding boxes only, so near misses are reported as
                // well; this is the exact test of shape against shape.
                if (!b2TestOverlap(probe, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
                    return true;
                hit = true;
                return false;
            }
        };
        int hits = 0;
        b2CircleShape circle;
        circle.m_radius = kProbeRadius;
        for (const Vec2& p : points) {
            // A new Query for each point starts with hit at false; a reused one would carry an
            // earlier hit over.
            Query q;
            q.probe = &circle;
            q.xf.Set(b2Vec2(p.x, p.y), 0);
            b2AABB box;
            circle.ComputeAABB(&box, q.xf, 0);
            world_.QueryAABB(&q, box);
            hits += q.hit;
        }
        return hits;
    }

private:
    // Sets the mass and scales the inertia by the same factor. A 0.8 by 0.8 box of density 1
    // weighs 0.64, so a mass of 1 multiplies its inertia by 1.5625. Call it after the last fixture
    // is added, because CreateFixture computes the mass anew from the densities.
    static void setMass(b2Body* b, float mass)
    {
        b2MassData md;
        b->GetMassData(&md);
        // Has to come before the next line, as it divides by the old mass.
        md.I *= mass / md.mass;
        md.mass = mass;
        b->SetMassData(&md);
    }

    b2World world_;
    CountingListener listener_;
    // This and the lists below point to bodies that world_ owns and frees with itself.
    b2Body* hero_ = nullptr;
    std::vector<b2Body*> loose_;
    std::vector<b2Body*> triggers_;
    long steps_ = 0;
};

// Built on the first call and shared from then on. Each benchmark first calls it while setting up
// its room, so building the plan is not timed.
const RoomPlan& plan()
{
    static const RoomPlan p = bench::makeRoomPlan();
    return p;
}

void describeRoom(benchmark::State& state)
{
    state.counters["tiles"] = plan().tileCount;
    state.counters["rects"] = double(plan().solids.size());
}

// One iteration is one step. The room and its warm-up lie outside the timed loop, and steps_ runs
// on through the iterations, so the pattern of walking and kicks never restarts.
void BM_StepEngine(benchmark::State& state)
{
    EngineRoom room(plan());
    for (auto _ : state)
        room.step();
    describeRoom(state);
    state.counters["bodies"] = room.bodies();
}
BENCHMARK(BM_StepEngine);

void BM_StepBox2D(benchmark::State& state)
{
    RawRoom room(plan());
    for (auto _ : state)
        room.step();
    describeRoom(state);
}
BENCHMARK(BM_StepBox2D);

// One iteration is the whole set of 10,000 probes, so divide the time by 10,000 for a single one.
// The room is not stepped meanwhile, and each iteration finds the same hits.
void BM_Probes10kEngine(benchmark::State& state)
{
    EngineRoom room(plan());
    int hits = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = room.probe(plan().probes));
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Probes10kEngine);

void BM_Probes10kBox2D(benchmark::State& state)
{
    RawRoom room(plan());
    int hits = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = room.probe(plan().probes));
    // Reported by both probe benchmarks, so that the answers can be compared along with the times.
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Probes10kBox2D);

} // namespace

BENCHMARK_MAIN();
