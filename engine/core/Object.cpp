#include "engine/core/Object.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Object::~Object() = default;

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
    std::vector<Object*> turnedOn, turnedOff;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true, turnedOn, turnedOff);
    if (!attached_)
        return;
    scene_->runDisable(turnedOff);
    scene_->runCreate(turnedOn);
    scene_->runEnable(turnedOn);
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
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Object::rotation() const
{
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Object::setRotation(const Quat& world)
{
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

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
    if (newParent == parent_ || newParent == this || (newParent && newParent->isDescendantOf(this)))
        return;
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    std::unique_ptr<Object> self = scene_->detachFromOwner(this);
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        scene_->roots_.push_back(std::move(self));
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    std::vector<Object*> turnedOn, turnedOff;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true, turnedOn, turnedOff);
    if (!attached_)
        return;
    scene_->runDisable(turnedOff);
    scene_->runCreate(turnedOn);
    scene_->runEnable(turnedOn);
}

bool Object::isDescendantOf(const Object* ancestor) const
{
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == ancestor)
            return true;
    return false;
}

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
        if (activeInHierarchy_) {
            std::vector<Object*> one{this};
            scene_->runCreate(one);
            scene_->runEnable(one);
        }
    }
    return raw;
}

Component* Object::getComponentByTypeName(std::string_view typeName) const
{
    for (const auto& c : components_)
        if (!c->destroyed_ && c->typeInfo().name == typeName)
            return c.get();
    return nullptr;
}

} // namespace eng
