// Scene::instantiate from another object: copies the subtree and every reflected field; refs that
// point into the original subtree point into the copy, all others stay as they were.
#include "engine/core/LoadContext.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

#include <unordered_map>

namespace eng {
namespace {

// Maps originals to their copies while fields are copied. A pointer with no entry comes back
// unchanged, which keeps refs to things outside the subtree.
class CloneContext : public CopyContext {
public:
    Object* remap(Object* original) override
    {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* remap(Component* original) override
    {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
    std::unordered_map<Object*, Object*> objects;
    std::unordered_map<Component*, Component*> components;
};

// Builds the objects depth first, parents before children, and only records each component with
// its copy in pairs. Fields wait until the whole tree exists, because a ref may point to an object
// that is created later.
Object* copyTree(Scene& scene, const Object& src, Object* parent, CloneContext& ctx,
                 std::vector<std::pair<const Component*, Component*>>& pairs)
{
    Object* o = scene.createObject(src.name(), parent, true);
    ctx.objects[const_cast<Object*>(&src)] = o;
    o->setTag(src.tag());
    o->setLayer(src.layer());
    o->setActive(src.activeSelf());
    o->setLocalPosition(src.localPosition());
    o->setLocalRotation(src.localRotation());
    o->setLocalScale(src.localScale());
    for (int i = 0; i < src.componentCount(); ++i) {
        const Component* c = src.component(i);
        const TypeInfo& info = c->typeInfo();
        // A type without a create function is left out of the copy, so refs to such a component
        // keep pointing at the original.
        if (!info.create)
            continue;
        Component* copy = o->addComponent(info.create());
        copy->setEnabled(c->enabled());
        ctx.components[const_cast<Component*>(c)] = copy;
        pairs.emplace_back(c, copy);
    }
    for (int i = 0; i < src.childCount(); ++i)
        copyTree(scene, *src.child(i), o, ctx, pairs);
    return o;
}

} // namespace

Object* Scene::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent)
{
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    Object* o = copyTree(*this, original, parent, ctx, pairs);
    for (auto& [src, dst] : pairs)
        for (const FieldInfo& f : src->typeInfo().fields)
            if (!f.readOnly)
                f.copy(dst, src, ctx);
    // These replace the local position and rotation that copyTree gave the root; attach comes
    // last, when fields, refs and pose are all set.
    o->setPosition(position);
    o->setRotation(rotation);
    attach(o);
    return o;
}

} // namespace eng
