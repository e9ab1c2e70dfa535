/*
 * Implements the object tree: transforms, activation, re-parenting, path look-up and adding
 * components, along with the list of moved objects. Setters store local values and stamp the
 * object through TransformChanges; world values are computed on demand by climbing the parents,
 * with nothing cached. Changes of the active flag or the parent end in updateActivation, which
 * refreshes the subtree's effective flags and then has the scene run the hooks.
 */
#include "engine/core/Object.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/TransformChanges.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// Removes the pointers the change lists still hold, so the scene's TransformChanges must outlive
// its listed objects.
Object::~Object()
{
    if (listedMoved_)
        scene_->transformChanges().forget(*this);
}

// Each move gets a new clock value, but the object is listed only once until it is unlisted or
// forgotten.
void TransformChanges::note(Object& o)
{
    o.movedAt_ = ++clock_;
    if (!o.listedMoved_) {
        o.listedMoved_ = true;
        listed_.push_back(&o);
    }
}

void TransformChanges::forget(Object& o)
{
    o.listedMoved_ = false;
    // Entries are set to null, not erased, so positions in the lists stay valid and whoever walks
    // them must skip nulls.
    for (std::vector<Object*>* list : {&listed_, &taking_})
        for (Object*& p : *list)
            if (p == &o)
                p = nullptr;
}

void TransformChanges::unlist(Object& o)
{
    o.listedMoved_ = false;
}

void Object::noteMoved()
{
    scene_->transformChanges().note(*this);
}

bool Object::movedSince(uint64_t stamp) const
{
    // A move stamps only the moved object, not its children, so the parents are checked too. With
    // a stamp of 7, a later move gets at least 8 and counts.
    for (const Object* o = this; o; o = o->parent_)
        if (o->movedAt_ > stamp)
            return true;
    return false;
}

void Object::setLayer(int layer)
{
    if (layer_ == layer)
        return;
    layer_ = layer;
    // A layer change uses the same list as a move, so movedSince also reports it.
    noteMoved();
}

void Object::setLocalPosition(const Vec3& p)
{
    localPosition_ = p;
    noteMoved();
}

void Object::setLocalRotation(const Quat& q)
{
    localRotation_ = q;
    noteMoved();
}

void Object::setLocalScale(const Vec3& s)
{
    localScale_ = s;
    noteMoved();
}

// Visits the whole subtree, parents before children, and lists only objects whose effective flag
// flips. A child switched off itself stays off when its parent turns on.
void Object::refreshActive(bool parentActive, std::vector<Object*>& turnedOn, std::vector<Object*>& turnedOff)
{
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        (now ? turnedOn : turnedOff).push_back(this);
    }
    for (auto& ch : children_)
        ch->refreshActive(now, turnedOn, turnedOff);
}

void Object::setActive(bool on)
{
    if (activeSelf_ == on)
        return;
    activeSelf_ = on;
    updateActivation();
}

void Object::updateActivation()
{
    ActivationScratch::Lease lists(scene_->activation_);
    // Flags are updated throughout the subtree before any hook runs. An unattached object stops
    // after this step; otherwise disable hooks come first, then create, then enable.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true, lists.on(), lists.off());
    if (!attached_)
        return;
    scene_->runDisable(lists.off());
    scene_->runCreate(lists.on());
    scene_->runEnable(lists.on());
}

Object* Object::root()
{
    Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

glm::mat4 Object::localToWorld() const
{
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 Object::position() const
{
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Object::setPosition(const Vec3& world)
{
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

Quat Object::rotation() const
{
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Object::setRotation(const Quat& world)
{
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

// Multiplies scales axis by axis and ignores rotations between the levels, so it is only
// approximate under a rotated, unevenly scaled parent.
Vec3 Object::lossyScale() const
{
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Object::transformPoint(const Vec3& local) const
{
    return Vec3(localToWorld() * glm::vec4(local, 1));
}

Vec3 Object::inverseTransformPoint(const Vec3& world) const
{
    return Vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}

void Object::setParent(Object* newParent, bool keepWorld)
{
    // Moving an object under itself or a descendant would close a loop, and the walks up the
    // parents would never end.
    if (newParent == parent_ || newParent == this || (newParent && newParent->isDescendantOf(this)))
        return;
    // World values must be read before parent_ changes, as they are derived through it.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    // This pointer now owns the object; it must reach a new list before the function returns, or
    // the object is destroyed.
    std::unique_ptr<Object> self = scene_->detachFromOwner(this);
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        scene_->roots_.push_back(std::move(self));
    noteMoved();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        // World scale 6 under a parent scale of 2 gives a local 3. On an axis where the parent's
        // scale is 0, the world value is kept to avoid dividing by zero.
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    updateActivation();
}

bool Object::isDescendantOf(const Object* ancestor) const
{
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == ancestor)
            return true;
    return false;
}

// Empty parts and "." are skipped, so "a//./b" equals "a/b", an empty path returns this object and
// a leading slash does not jump to the root. Among children of the same name the first wins; ".."
// above a root gives null.
Object* Object::find(std::string_view path) const
{
    const Object* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            cur = cur->parent_;
            if (!cur)
                return nullptr;
            continue;
        }
        const Object* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next)
            return nullptr;
        cur = next;
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const
{
    std::string p = parent_ ? parent_->path() : std::string();
    p += '/';
    p += name_;
    return p;
}

Component* Object::addComponent(std::unique_ptr<Component> c)
{
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    if (attached_) {
        scene_->registerComponent(raw);
        // On an inactive object, create and enable wait until updateActivation lists it as turned
        // on.
        if (activeInHierarchy_) {
            ActivationScratch::Lease lists(scene_->activation_);
            lists.on().push_back(this);
            scene_->runCreate(lists.on());
            scene_->runEnable(lists.on());
        }
    }
    return raw;
}

// Matches the exact type name only; unlike getComponent<T>, a base class's name does not find a
// derived component.
Component* Object::getComponentByTypeName(std::string_view typeName) const
{
    for (const auto& c : components_)
        if (!c->destroyed_ && c->typeInfo().name == typeName)
            return c.get();
    return nullptr;
}

} // namespace eng
