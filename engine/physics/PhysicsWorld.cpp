#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TransformChanges.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/Box2DConvert.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Host.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace eng {

using detail::fromB2;
using detail::Host;
using detail::Pose2D;
using detail::ShapePart;
using detail::toB2;

static_assert(detail::kPolygonSkin == b2_polygonRadius, "the capsule's box is shrunk by Box2D's skin");

namespace {

b2BodyType toB2(BodyType t)
{
    switch (t) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Wakes the dynamic bodies whose fixtures a query box reaches, except one.
class WakeQuery : public b2QueryCallback {
public:
    explicit WakeQuery(const b2Body* self) : self_(self) {}
    bool ReportFixture(b2Fixture* f) override
    {
        b2Body* b = f->GetBody();
        if (b != self_ && b->GetType() == b2_dynamicBody)
            b->SetAwake(true);
        return true;
    }

private:
    const b2Body* self_;
};

Collider* colliderOf(const b2Fixture* f)
{
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

int depthOf(const Object& o)
{
    int d = 0;
    for (const Object* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

} // namespace

// Box2D's own filter has 16 category bits; the game has 32 layers, so pairs are decided here.
class PhysicsWorld::LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsSettings& s) : settings_(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        return settings_.layersCollide(PhysicsWorld::layerOf(a), PhysicsWorld::layerOf(b));
    }

private:
    const PhysicsSettings& settings_;
};

int PhysicsWorld::layerOf(const b2Fixture* f)
{
    const Collider* c = colliderOf(f);
    return c ? c->layer_ : 0;
}

PhysicsWorld::PhysicsWorld(PhysicsSettings settings, TransformChanges& changes)
    : settings_(std::move(settings)), changes_(changes), tracker_(std::make_unique<detail::ContactTracker>()),
      filter_(std::make_unique<LayerFilter>(settings_)),
      world_(std::make_unique<b2World>(toB2(settings_.gravity)))
{
    world_->SetContactListener(tracker_.get());
    world_->SetContactFilter(filter_.get());
    shared_ = std::make_unique<Host>();
    shared_->shared = true;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.userData.pointer = reinterpret_cast<uintptr_t>(shared_.get());
    shared_->body = world_->CreateBody(&def);
    hosts_.reserve(256);
    bodies_.reserve(64);
    movedStatics_.reserve(64);
    movedShared_.reserve(64);
    movers_.reserve(64);
}

PhysicsWorld::~PhysicsWorld()
{
    // Normally every component has left already (the scene clears its objects first).
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->host_ = nullptr;
        c->fixtureCount_ = 0;
    }
    for (auto& h : hosts_)
        if (h->component) {
            h->component->host_ = nullptr;
            h->component->world_ = nullptr;
        }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vec2 PhysicsWorld::gravity() const
{
    return fromB2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g)
{
    settings_.gravity = g;
    world_->SetGravity(toB2(g));
    for (auto& h : hosts_)
        h->body->SetAwake(true);
}

int PhysicsWorld::bodyCount() const
{
    return int(hosts_.size()) + (shared_->colliders.empty() ? 0 : 1);
}

int PhysicsWorld::touchingPairCount() const
{
    return tracker_->pairCount();
}

void PhysicsWorld::endBatch()
{
    if (--batchDepth_ == 0)
        tracker_->deliverPending();
}

bool PhysicsWorld::isTouching(const Collider& a, const Collider& b) const
{
    return tracker_->isTouching(a, b);
}

bool PhysicsWorld::isTouchingLayers(const Collider& c, LayerMask mask) const
{
    return tracker_->isTouchingLayers(c, mask);
}

// ---- Colliders ----------------------------------------------------------------------------------

void PhysicsWorld::registerCollider(Collider& c)
{
    colliders_.push_back(&c);
}

void PhysicsWorld::unregisterCollider(Collider& c)
{
    auto it = std::find(colliders_.begin(), colliders_.end(), &c);
    if (it != colliders_.end())
        colliders_.erase(it);
}

Body2D* PhysicsWorld::nearestBody(const Object& o, const Body2D* skip) const
{
    for (const Object* p = &o; p; p = p->parent())
        if (Body2D* b = p->getComponent<Body2D>(); b && b != skip)
            return b;
    return nullptr;
}

void PhysicsWorld::attachCollider(Collider& c, const Body2D* skip)
{
    if (!c.wants_ || c.host_)
        return;
    tracker_->setSuppressed(false); // something new arrives: any scene unload is over
    Body2D* body = nearestBody(c.object(), skip);
    if (body && !body->host_)
        return; // its body is switched off, or about to be switched on (it adopts the collider then)
    beginBatch();
    createFixtures(c, body ? *body->host_ : staticHostFor(c.object()));
    endBatch();
}

void PhysicsWorld::detachCollider(Collider& c)
{
    if (!c.host_)
        return;
    beginBatch();
    destroyFixtures(c);
    endBatch();
}

void PhysicsWorld::reserveSpares()
{
    // Every live host may come back as a spare when its room switches off: room for all of them is
    // made while hosts are created (at load), so releasing one never grows the list in play.
    spareHosts_.reserve(hosts_.size() + spareHosts_.size());
}

std::unique_ptr<Host> PhysicsWorld::newHost()
{
    // Rooms switch on and off in steady play: their hosts are reused, not allocated anew.
    if (spareHosts_.empty())
        return std::make_unique<Host>();
    std::unique_ptr<Host> h = std::move(spareHosts_.back());
    spareHosts_.pop_back();
    return h;
}

Host& PhysicsWorld::staticHostFor(Object& o)
{
    // Static scenery shares one body; otherwise an object's static body holds its own colliders only.
    if (o.isStatic())
        return *shared_;
    for (int i = 0; i < o.componentCount(); ++i)
        if (auto* c = dynamic_cast<Collider*>(o.component(i)); c && c->host_ && !c->host_->component)
            return *c->host_;
    std::unique_ptr<Host> h = newHost();
    h->object = &o;
    h->synced = detail::worldPose(o);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(h->synced.position);
    def.angle = h->synced.angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(h.get());
    h->body = world_->CreateBody(&def);
    Host& ref = *h;
    hosts_.push_back(std::move(h));
    reserveSpares();
    return ref;
}

void PhysicsWorld::releaseHost(Host* h)
{
    world_->DestroyBody(h->body);
    if (h->component)
        bodies_.erase(std::find(bodies_.begin(), bodies_.end(), h));
    auto it = std::find_if(hosts_.begin(), hosts_.end(), [h](const auto& p) { return p.get() == h; });
    std::unique_ptr<Host> spare = std::move(*it);
    hosts_.erase(it);
    if (spare->queued)
        std::replace(movedStatics_.begin(), movedStatics_.end(), h, static_cast<Host*>(nullptr));
    spare->reset();
    spareHosts_.push_back(std::move(spare));
}

Pose2D PhysicsWorld::frameFor(const Collider& c, const Host& h, Vec2 hostScale, bool* below) const
{
    Pose2D scaleOnly;
    scaleOnly.scale = hostScale;
    if (below)
        *below = true;
    if (&c.object() == h.object)
        return scaleOnly;
    // The collider's object seen from the body's object, through the locals in between.
    Pose2D acc = detail::localPose(c.object());
    const Object* p = c.object().parent();
    for (; p && p != h.object; p = p->parent())
        acc = detail::compose(detail::localPose(*p), acc);
    if (below)
        *below = p == h.object;
    return detail::compose(scaleOnly, acc);
}

void PhysicsWorld::createFixtures(Collider& c, Host& h)
{
    c.host_ = &h;
    h.colliders.push_back(&c);
    c.frame_ = h.shared ? detail::worldPose(c.object()) : frameFor(c, h, detail::worldPose(*h.object).scale);
    makeFixtures(c);
}

void PhysicsWorld::makeFixtures(Collider& c)
{
    Host& h = *c.host_;
    c.layer_ = c.object().layer();
    bool known = true;
    const PhysicsMaterial& m = settings_.material(c.material_, &known);
    if (!known && !c.materialWarned_) {
        c.materialWarned_ = true;
        Log::warning(c.object().path() + ": " + c.typeInfo().name + ".material: \"" + c.material_ +
                     "\" is not a material of " + PhysicsSettings::kFile + "; using the default material");
    }
    ShapePart parts[detail::kMaxShapeParts];
    const int n = c.buildParts(c.frame_, parts);
    for (int i = 0; i < n; ++i) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        detail::writeShape(parts[i], box, circle);
        def.shape = parts[i].kind == ShapePart::Kind::Box ? static_cast<b2Shape*>(&box) : &circle;
        def.friction = m.friction;
        def.restitution = m.bounciness;
        // Triggers carry no mass: a sensor must not shift its body's centre of mass.
        def.density = c.isTrigger_ ? 0.0f : 1.0f;
        def.isSensor = c.isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures_[size_t(i)] = h.body->CreateFixture(&def);
    }
    c.fixtureCount_ = n;
    if (h.component)
        applyMass(h);
    // A new shape over a sleeping body would go unnoticed until the body woke.
    wakeAround(h.body, h.shared ? &c : nullptr);
}

void PhysicsWorld::dropFixtures(Collider& c)
{
    Host& h = *c.host_;
    // Box2D ends the fixtures' contacts here (EndContact), while the collider still knows its body.
    for (int i = 0; i < c.fixtureCount_; ++i) {
        h.body->DestroyFixture(c.fixtures_[size_t(i)]);
        c.fixtures_[size_t(i)] = nullptr;
    }
    c.fixtureCount_ = 0;
}

void PhysicsWorld::destroyFixtures(Collider& c)
{
    Host* h = c.host_;
    dropFixtures(c);
    h->colliders.erase(std::find(h->colliders.begin(), h->colliders.end(), &c));
    c.host_ = nullptr;
    if (c.syncQueued_) {
        c.syncQueued_ = false;
        std::replace(movedShared_.begin(), movedShared_.end(), &c, static_cast<Collider*>(nullptr));
    }
    if (h->component)
        applyMass(*h);
    else if (h->colliders.empty() && !h->shared)
        releaseHost(h);
}

void PhysicsWorld::rebuildFixtures(Collider& c)
{
    if (!c.host_)
        return;
    beginBatch();
    dropFixtures(c);
    makeFixtures(c);
    endBatch();
}

void PhysicsWorld::refreshShapes(Collider& c)
{
    if (!c.host_)
        return;
    ShapePart parts[detail::kMaxShapeParts];
    const int n = c.buildParts(c.frame_, parts);
    bool same = n == c.fixtureCount_;
    for (int i = 0; same && i < n; ++i) {
        const b2Shape::Type t = c.fixtures_[size_t(i)]->GetType();
        same = (parts[i].kind == ShapePart::Kind::Box) == (t == b2Shape::e_polygon);
    }
    if (!same) {
        rebuildFixtures(c);
        return;
    }
    // The same pieces, new sizes: change the shapes in place so the contacts go on.
    for (int i = 0; i < n; ++i) {
        b2Shape* shape = c.fixtures_[size_t(i)]->GetShape();
        if (parts[i].kind == ShapePart::Kind::Box)
            detail::writeBox(parts[i], *static_cast<b2PolygonShape*>(shape));
        else
            detail::writeCircle(parts[i], *static_cast<b2CircleShape*>(shape));
    }
    Host& h = *c.host_;
    // Refreshes the broad-phase boxes (of every fixture on the body: on the shared one, that is all
    // the static scenery, which is why scenery is not expected to move).
    h.body->SetTransform(h.body->GetPosition(), h.body->GetAngle());
    if (h.component)
        applyMass(h);
    h.body->SetAwake(true);
    wakeAround(h.body, h.shared ? &c : nullptr);
}

void PhysicsWorld::refreshMaterial(Collider& c)
{
    if (!c.host_)
        return;
    bool known = true;
    const PhysicsMaterial& m = settings_.material(c.material_, &known);
    if (!known) {
        rebuildFixtures(c); // says so once
        return;
    }
    for (int i = 0; i < c.fixtureCount_; ++i) {
        c.fixtures_[size_t(i)]->SetFriction(m.friction);
        c.fixtures_[size_t(i)]->SetRestitution(m.bounciness);
    }
    // Contacts mix the two materials when they begin; these go on, so mix again.
    for (b2ContactEdge* e = c.host_->body->GetContactList(); e; e = e->next) {
        b2Contact* ct = e->contact;
        if (colliderOf(ct->GetFixtureA()) == &c || colliderOf(ct->GetFixtureB()) == &c) {
            ct->ResetFriction();
            ct->ResetRestitution();
        }
    }
}

// ---- Bodies ------------------------------------------------------------------------------------

void PhysicsWorld::addBody(Body2D& b)
{
    if (b.host_)
        return;
    tracker_->setSuppressed(false);
    beginBatch();
    std::unique_ptr<Host> owned = newHost();
    Host& h = *owned;
    h.object = &b.object();
    h.component = &b;
    h.synced = detail::worldPose(b.object());
    Vec2 v = b.velocity_;
    if (b.freezeX_)
        v.x = 0;
    if (b.freezeY_)
        v.y = 0;
    b2BodyDef def;
    def.type = toB2(b.type_);
    def.position = toB2(h.synced.position);
    def.angle = h.synced.angle;
    def.linearVelocity = toB2(v);
    def.angularVelocity = b.freezeRotation_ ? 0.0f : glm::radians(b.angularVelocity_);
    def.linearDamping = b.linearDamping_;
    def.angularDamping = b.angularDamping_;
    def.gravityScale = b.gravityScale_;
    def.fixedRotation = b.freezeRotation_;
    def.awake = !b.asleep_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&h);
    h.body = world_->CreateBody(&def);
    hosts_.push_back(std::move(owned));
    reserveSpares();
    bodies_.push_back(&h);
    b.host_ = &h;
    applyMass(h);
    if (b.pendingForce_ != Vec2(0)) {
        h.body->ApplyForceToCenter(toB2(b.pendingForce_), true);
        b.pendingForce_ = Vec2(0);
    }
    // Colliders below that were waiting for this body, or sat on a body further up or a static one.
    scratch_.clear();
    b.object().getComponentsInChildren<Collider>(scratch_);
    for (Collider* c : scratch_) {
        if (!c->wants_ || c->host_ == &h || nearestBody(c->object(), nullptr) != &b)
            continue;
        if (c->host_)
            destroyFixtures(*c);
        createFixtures(*c, h);
    }
    endBatch();
}

void PhysicsWorld::removeBody(Body2D& b)
{
    Host* h = b.host_;
    if (!h)
        return;
    beginBatch();
    // The motion is kept for a later enable.
    b.velocity_ = fromB2(h->body->GetLinearVelocity());
    b.angularVelocity_ = glm::degrees(h->body->GetAngularVelocity());
    b.asleep_ = false;
    for (Collider* c : h->colliders) {
        dropFixtures(*c);
        c->host_ = nullptr;
    }
    h->colliders.clear();
    b.host_ = nullptr;
    releaseHost(h);
    endBatch();
}

void PhysicsWorld::bodyDestroyed(Body2D& b)
{
    // Colliders below a removed Body2D fall back to the next body up, or become static.
    beginBatch();
    scratch_.clear();
    b.object().getComponentsInChildren<Collider>(scratch_);
    for (Collider* c : scratch_)
        attachCollider(*c, &b);
    endBatch();
}

void PhysicsWorld::updateBody(Body2D& b)
{
    Host* h = b.host_;
    if (!h)
        return;
    beginBatch();
    if (h->body->GetType() != toB2(b.type_))
        h->body->SetType(toB2(b.type_)); // ends the body's contacts; they start again next step
    if (h->body->IsFixedRotation() != b.freezeRotation_)
        h->body->SetFixedRotation(b.freezeRotation_);
    applyMass(*h);
    endBatch();
}

void PhysicsWorld::applyMass(Host& h)
{
    b2Body* body = h.body;
    if (body->GetType() != b2_dynamicBody)
        return;
    // The centre and the inertia come from the solid shapes (density 1); the mass is the body's own.
    body->ResetMassData();
    b2MassData natural;
    body->GetMassData(&natural);
    const float mass = h.component->mass_;
    const float c2 = b2Dot(natural.center, natural.center);
    const float centralI = natural.I - natural.mass * c2;
    b2MassData md;
    md.mass = mass;
    md.center = natural.center;
    md.I = 0;
    const float scaledI = centralI * (mass / natural.mass);
    if (natural.mass > 0 && scaledI > 1e-6f * (1.0f + mass * c2))
        md.I = scaledI + mass * c2;
    body->SetMassData(&md);
}

// ---- Transform sync ----------------------------------------------------------------------------

void PhysicsWorld::teleport(Host& h, const Pose2D& pose)
{
    h.body->SetTransform(toB2(pose.position), pose.angle);
    h.body->SetAwake(true);
    wakeAround(h.body);
}

void PhysicsWorld::wakeAround(b2Body* body, const Collider* only)
{
    // What it touched where it was, and what it overlaps where it is now: Box2D skips pairs in which
    // neither body is awake, so a sleeping body would miss a moved or new sensor.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (!only || colliderOf(e->contact->GetFixtureA()) == only ||
            colliderOf(e->contact->GetFixtureB()) == only)
            e->other->SetAwake(true);
    WakeQuery wake(body);
    auto query = [&](b2Fixture* f) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        world_->QueryAABB(&wake, box);
    };
    if (only)
        for (int i = 0; i < only->fixtureCount_; ++i)
            query(only->fixtures_[size_t(i)]);
    else
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            query(f);
}

void PhysicsWorld::queueStatics(Object& moved)
{
    if (!moved.activeInHierarchy())
        return; // inactive objects have no bodies
    for (int i = 0; i < moved.componentCount(); ++i) {
        auto* c = dynamic_cast<Collider*>(moved.component(i));
        if (!c || !c->host_ || c->host_->component)
            continue;
        if (c->host_->shared) {
            if (!c->syncQueued_) {
                c->syncQueued_ = true;
                movedShared_.push_back(c);
            }
        } else if (!c->host_->queued) {
            c->host_->queued = true;
            movedStatics_.push_back(c->host_);
        }
    }
    for (int i = 0; i < moved.childCount(); ++i)
        queueStatics(*moved.child(i));
}

void PhysicsWorld::syncHosts()
{
    scratch_.clear(); // colliders whose object left its body's subtree
    // The world's static bodies follow their objects only when code moved them (or a parent): the
    // rest of the world, however big, costs nothing here. Bodies of Body2Ds are checked every step.
    movedStatics_.clear();
    movedShared_.clear();
    changes_.take([this](Object& o) { queueStatics(o); });
    for (size_t i = 0; i < movedStatics_.size(); ++i)
        if (Host* h = movedStatics_[i]) {
            h->queued = false;
            syncHost(*h);
        }
    for (size_t i = 0; i < movedShared_.size(); ++i)
        if (Collider* c = movedShared_[i]) {
            c->syncQueued_ = false;
            syncShared(*c);
        }
    for (size_t i = 0; i < bodies_.size(); ++i)
        syncHost(*bodies_[i]);
    // Re-parented out from under their body: they find their new one.
    for (size_t i = 0; i < scratch_.size(); ++i) {
        Collider* c = scratch_[i];
        destroyFixtures(*c);
        attachCollider(*c);
    }
}

void PhysicsWorld::syncHost(Host& h)
{
    const Pose2D w = detail::worldPose(*h.object);
    if (w.position != h.synced.position || w.angle != h.synced.angle)
        teleport(h, w);
    const bool rescaled = w.scale != h.synced.scale;
    h.synced = w;
    for (Collider* c : h.colliders) {
        if (c->layer_ != c->object().layer()) {
            c->layer_ = c->object().layer();
            for (int i = 0; i < c->fixtureCount_; ++i)
                c->fixtures_[size_t(i)]->Refilter();
            // Refilter alone pairs new neighbours only after the next step; a transform set
            // makes Box2D look for them at the start of this one.
            h.body->SetTransform(h.body->GetPosition(), h.body->GetAngle());
            h.body->SetAwake(true);
            wakeAround(h.body);
        }
        // A collider on the body's own object changes shape only with the scale.
        if (&c->object() == h.object && !rescaled)
            continue;
        bool below = true;
        const Pose2D frame = frameFor(*c, h, w.scale, &below);
        if (!below)
            scratch_.push_back(c);
        else if (!(frame == c->frame_)) {
            c->frame_ = frame;
            refreshShapes(*c);
        }
    }
    if (Body2D* b = h.component; b && (b->freezeX_ || b->freezeY_)) {
        b2Vec2 v = h.body->GetLinearVelocity();
        if (b->freezeX_)
            v.x = 0;
        if (b->freezeY_)
            v.y = 0;
        h.body->SetLinearVelocity(v);
        h.frozenX = h.body->GetPosition().x;
        h.frozenY = h.body->GetPosition().y;
    }
}

void PhysicsWorld::syncShared(Collider& c)
{
    // The shared body never moves: a moved collider's shapes move in world space, keeping contacts.
    Host& h = *c.host_;
    if (nearestBody(c.object(), nullptr)) {
        scratch_.push_back(&c); // re-parented below a body: it joins that body
        return;
    }
    if (c.layer_ != c.object().layer()) {
        c.layer_ = c.object().layer();
        for (int i = 0; i < c.fixtureCount_; ++i)
            c.fixtures_[size_t(i)]->Refilter();
        h.body->SetTransform(h.body->GetPosition(), h.body->GetAngle());
        wakeAround(h.body, &c);
    }
    const Pose2D frame = detail::worldPose(c.object());
    if (!(frame == c.frame_)) {
        c.frame_ = frame;
        refreshShapes(c);
    }
}

void PhysicsWorld::writeBack()
{
    movers_.clear();
    for (Host* h : bodies_)
        if (h->body->GetType() != b2_staticBody) {
            h->depth = depthOf(*h->object);
            movers_.push_back(h);
        }
    // Parents first, so a parent's move does not shift a child written before it.
    for (size_t i = 1; i < movers_.size(); ++i)
        for (size_t j = i; j > 0 && movers_[j - 1]->depth > movers_[j]->depth; --j)
            std::swap(movers_[j - 1], movers_[j]);

    for (Host* h : movers_) {
        Body2D& b = *h->component;
        b2Body* body = h->body;
        if (b.freezeX_ || b.freezeY_) {
            b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            const b2Vec2 before = p;
            if (b.freezeX_) {
                p.x = h->frozenX;
                v.x = 0;
            }
            if (b.freezeY_) {
                p.y = h->frozenY;
                v.y = 0;
            }
            if (p.x != before.x || p.y != before.y)
                body->SetTransform(p, body->GetAngle());
            body->SetLinearVelocity(v);
        }
        const Vec2 p = fromB2(body->GetPosition());
        const float a = body->GetAngle();
        const bool moved = p != h->synced.position;
        const bool turned = a != h->synced.angle;
        if (!moved && !turned)
            continue;
        Object& o = *h->object;
        // Turn about z by the simulated change only, keeping any other rotation (a mirrored sprite).
        const Quat dz = turned ? rotationZ(glm::degrees(a - h->synced.angle)) : Quat(1, 0, 0, 0);
        const Object* parent = o.parent();
        if (!parent || detail::isPlanar(*parent)) {
            // Flat parents (the usual case): no matrices needed.
            if (moved) {
                const Vec2 local = parent ? detail::worldPose(*parent).unapply(p) : p;
                o.setLocalPosition(Vec3(local, o.localPosition().z));
            }
            if (turned)
                o.setLocalRotation(dz * o.localRotation());
        } else {
            if (moved)
                o.setPosition(Vec3(p, o.position().z));
            if (turned)
                o.setRotation(dz * o.rotation());
        }
        h->synced = detail::worldPose(o);
    }
}

void PhysicsWorld::syncTransforms()
{
    beginBatch();
    syncHosts();
    endBatch();
}

void PhysicsWorld::physicsStep(float dt)
{
    tracker_->setSuppressed(false);
    tracker_->beginStep();
    syncTransforms();
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    writeBack();
    tracker_->deliverPending();
    tracker_->deliverStays();
}

void PhysicsWorld::beforeSceneUnload()
{
    tracker_->setSuppressed(true);
}

} // namespace eng
