#pragma once
// A scene object: name, tag, physics layer, active flags, a transform and components, in a tree.
// World transform values are derived through the parents. Objects are owned by their parent (or the
// scene, for roots); refer to them across frames only through Ref<Object>.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

class Object : public Trackable {
public:
    ~Object() override;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // True once destruction has been requested (the object still works until the end of the frame).
    bool isDestroying() const { return destroying_; }
    // False while a loader is still building the object (no lifecycle runs yet).
    bool isAttached() const { return attached_; }
    // Kept alive across scene loads (roots only).
    bool persistent() const { return persistent_; }
    // Scenery that code is not expected to move (a map's room boxes and markers): its colliders,
    // when no Body2D is above them, share the physics world's one static body, so a world of many
    // rooms costs the physics step nothing per room. Moving it still works, at a cost that grows with
    // the number of such colliders. Read when its colliders enter the physics world.
    bool isStatic() const { return static_; }
    void setStatic(bool on) { static_ = on; }

    // Transform. Local values are relative to the parent; world values go through all parents.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 position() const;
    void setPosition(const Vec3& world);
    void setPosition2D(const Vec2& world) { setPosition(Vec3(world, position().z)); }
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 lossyScale() const;
    glm::mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // True when this object's world transform may have changed since `stamp` (a clock() of the
    // scene's TransformChanges taken earlier): it or a parent was moved or re-parented after it.
    bool movedSince(uint64_t stamp) const;
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Hierarchy.
    Object* parent() const { return parent_; }
    Object* root();
    int childCount() const { return int(children_.size()); }
    Object* child(int i) const { return children_[size_t(i)].get(); }
    // Moves this object under `parent` (null: a root); keeps the world pose unless keepWorld is false.
    void setParent(Object* parent, bool keepWorld = true);
    bool isDescendantOf(const Object* ancestor) const;
    // A descendant by path of names ("PausePanel/MainPanel/SavePosButton"), inactive ones included.
    Object* find(std::string_view path) const;
    // "/Root/Child/Leaf".
    std::string path() const;

    // Components.
    template <class T> T* addComponent();
    Component* addComponent(std::unique_ptr<Component> c);
    int componentCount() const { return int(components_.size()); }
    Component* component(int i) const { return components_[size_t(i)].get(); }
    template <class T> T* getComponent() const;
    template <class T> void getComponents(std::vector<T*>& out) const;
    Component* getComponentByTypeName(std::string_view typeName) const;
    // Searches this object and then its descendants, depth first; inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Searches this object and then its ancestors.
    template <class T> T* getComponentInParent() const;

private:
    friend class Scene;
    friend class Component;
    friend class TransformChanges;
    explicit Object(Scene& scene) : scene_(&scene) {}
    void refreshActive(bool parentActive, std::vector<Object*>& turnedOn, std::vector<Object*>& turnedOff);
    // After a change of the own flag or of the parent: the effective flags and their hooks.
    void updateActivation();
    void noteMoved();

    Scene* scene_;
    std::string name_ = "Object";
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool persistent_ = false;
    bool static_ = false;
    bool attached_ = false;    // lifecycle runs (false while a loader is still building the object)
    bool listedMoved_ = false; // in the scene's TransformChanges list
    uint64_t movedAt_ = 0;     // the TransformChanges clock at the last move
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Object::addComponent()
{
    return static_cast<T*>(addComponent(std::make_unique<T>()));
}

template <class T> T* Object::getComponent() const
{
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
            return t;
    return nullptr;
}

template <class T> void Object::getComponents(std::vector<T*>& out) const
{
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
            out.push_back(t);
}

template <class T> T* Object::getComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* t = getComponent<T>())
        return t;
    for (const auto& ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> void Object::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy_)
        return;
    getComponents<T>(out);
    for (const auto& ch : children_)
        ch->getComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* Object::getComponentInParent() const
{
    for (const Object* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>())
            return t;
    return nullptr;
}

} // namespace eng
