/*
 * Connects an animation clip's tracks to live objects, components and reflected fields, then
 * writes sampled values into them. bind() resolves each track into a Bound entry and decodes its
 * step keys where it can; apply() picks a key or samples numbers per entry, and write() delivers
 * them according to the track's target. A track that cannot be resolved, or whose value a field
 * refuses, turns idle and is skipped until the next bind(). The entries point straight into the
 * clip's tracks, so the clip must stay alive and unchanged while it is bound.
 */
#include "engine/anim/ClipBinding.h"

#include "engine/anim/WarnOnce.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace eng {
namespace {

// Field values written by clips resolve object paths at once, against the running scene.
class ClipLoadContext : public LoadContext {
public:
    explicit ClipLoadContext(Scene& s) : scene_(s) {}
    // The callback runs before this returns, and a path that finds nothing leaves it uncalled.
    void resolveObject(const std::string& path, std::function<bool(Object*, std::string&)> assign) override
    {
        if (Object* o = scene_.findPath(path)) {
            std::string e;
            assign(o, e);
        }
    }
    AssetDatabase& assets() override { return scene_.assets(); }
    const LayerTable& layers() override { return scene_.layers(); }

private:
    Scene& scene_;
};

bool blendable(const FieldInfo& f)
{
    return f.typeName == "float" || f.typeName == "vector2" || f.typeName == "vector3" ||
           f.typeName == "colour";
}

} // namespace

void ClipBinding::warn(const Bound& b, const char* what, const std::string& detail, WarnOnce* warnings) const
{
    // The key is the track plus `what`, so one track can give a "bind" and a "set" warning once
    // each. With null `warnings` every call logs.
    if (warnings && !warnings->first(b.track, what))
        return;
    Object* root = root_.get();
    Log::warning("Animator " + (root ? root->path() : std::string("?")) + ": " + clip_->source + ": track " +
                 b.track->label() + ": " + detail);
}

void ClipBinding::bind(const AnimationClip* clip, Object& root, WarnOnce* warnings)
{
    // Binding the same clip again (the object switched off and on) keeps the decoded keys.
    const size_t tracks = clip ? clip->tracks.size() : 0;
    // The count is compared too, so that bound_ pairs one to one with the clip's tracks.
    if (clip != clip_ || bound_.size() != tracks) {
        bound_.clear();
        bound_.resize(tracks);
    }
    clip_ = clip;
    root_ = &root;
    for (size_t i = 0; i < tracks; ++i)
        bindTrack(bound_[i], clip->tracks[i], root, root.scene(), warnings);
}

void ClipBinding::bindTrack(Bound& b, const ClipTrack& t, Object& root, Scene& scene, WarnOnce* warnings)
{
    b.track = &t;
    b.object.reset();
    b.component.reset();
    b.field = nullptr;
    b.linear = false;
    b.idle = false;
    // lastKey and written are reset so the next apply() does not mistake an old value for the
    // current one. The decoded keys and the scratch value are left alone for reuse.
    b.lastKey = -1;
    b.written = false;
    Object* o = t.path.empty() ? &root : root.find(t.path);
    if (!o) {
        b.idle = true;
        warn(b, "bind", "no child \"" + t.path + "\"", warnings);
        return;
    }
    b.object = o;
    // This choice stands for transform, switch and alpha tracks; a whole-field track replaces it
    // further down.
    b.linear = t.interp == ClipTrack::Interp::Linear && t.width > 0;
    if (t.component.empty())
        return;
    Component* c = o->getComponentByTypeName(t.component);
    if (!c) {
        b.idle = true;
        warn(b, "bind", o->path() + " has no " + t.component, warnings);
        return;
    }
    b.component = c;
    if (t.target == ClipTrack::Target::Enabled)
        return;
    b.field = c->typeInfo().field(t.field);
    if (!b.field || b.field->readOnly) {
        b.idle = true;
        warn(b, "bind",
             t.component +
                 (b.field ? " field \"" + t.field + "\" is read-only" : " has no field \"" + t.field + "\""),
             warnings);
        return;
    }
    if (t.target == ClipTrack::Target::FieldAlpha) {
        if (b.field->typeName != "colour") {
            b.idle = true;
            warn(b, "bind", "\"" + t.field + "\" is a " + b.field->typeName + ", not a colour", warnings);
        } else if (!b.colour) {
            b.colour = std::make_unique<TypedFieldValue<Color>>();
        }
        return;
    }
    // Whole numbers, names and switches step; the file may still ask for blending explicitly.
    b.linear = t.width > 0 && (t.interpGiven ? t.interp == ClipTrack::Interp::Linear : blendable(*b.field));
    if (b.linear) {
        // Sizes the scratch value once: width 3 gives an array of three zeros, whose elements
        // write() then overwrites by index.
        if (t.width == 1)
            b.scratch = 0.0f;
        else if (!b.scratch.is_array() || b.scratch.size() != size_t(t.width))
            b.scratch = Json(Json::array_t(size_t(t.width), Json(0.0f)));
        return;
    }
    if (t.width == 0 && !decodeKeys(b, *c, scene, warnings))
        b.idle = true;
}

bool ClipBinding::decodeKeys(Bound& b, Component& c, Scene& scene, WarnOnce* warnings)
{
    const ClipTrack& t = *b.track;
    // Same field, same component and same number of keys: the earlier decoding still holds. A
    // destroyed component cannot match, because keysOf is a weak ref.
    if (b.keysField == b.field && b.keysOf == &c && b.keys.size() == t.values.size())
        return true;
    b.keys.clear();
    b.keysOf.reset();
    b.keysField = nullptr;
    // A ref names an object of the running scene, which may come and go: it is looked up at each write.
    if (b.field->typeName == "object ref" || b.field->typeName == "component ref")
        return true;
    ClipLoadContext ctx(scene);
    b.keys.reserve(t.values.size());
    for (const Json& v : t.values) {
        std::string err;
        std::unique_ptr<FieldValue> value = b.field->decode(&c, v, ctx, err);
        // One bad key drops them all, since write() relies on keys[i] belonging to values[i].
        if (!value) {
            b.keys.clear();
            warn(b, "set",
                 t.component + "." + t.field + ": " + (err.empty() ? "the value does not fit" : err),
                 warnings);
            return false;
        }
        b.keys.push_back(std::move(value));
    }
    // Recorded only after every key has decoded, so a failed run cannot pass the reuse test above.
    b.keysOf = &c;
    b.keysField = b.field;
    return true;
}

void ClipBinding::apply(float t, bool force, Scene& scene, WarnOnce* warnings)
{
    // Index loop: a write may switch objects on or off, which runs other components' hooks.
    for (size_t i = 0; i < bound_.size(); ++i) {
        Bound& b = bound_[i];
        if (b.idle || !b.object)
            continue;
        const ClipTrack& tr = *b.track;
        // These tracks are compared by key index, the others by their sampled numbers.
        if (tr.width == 0 || (tr.target == ClipTrack::Target::Field && !b.linear)) {
            const int k = tr.keyAt(t);
            if (!force && k == b.lastKey)
                continue;
            b.lastKey = k;
            write(b, nullptr, k, scene, warnings);
            continue;
        }
        // Both v and b.last hold four floats, so a track's width must not exceed 4.
        float v[4];
        tr.sample(t, b.linear, v);
        // `last` may hold zeros or numbers from before a rebind; without `written`, a first sample
        // equal to them would be skipped.
        if (!force && b.written && std::equal(v, v + tr.width, b.last))
            continue;
        // Stored before the write, so this loop does not touch b again after other components'
        // hooks may have run.
        std::copy(v, v + tr.width, b.last);
        b.written = true;
        write(b, v, -1, scene, warnings);
    }
}

// `v` is null when a key index is passed instead. The targets handled inside the switch read `v`,
// so they need a track of width 1 or more.
void ClipBinding::write(Bound& b, const float* v, int key, Scene& scene, WarnOnce* warnings)
{
    Object* o = b.object.get();
    const ClipTrack& tr = *b.track;
    switch (tr.target) {
    case ClipTrack::Target::Position: {
        Vec3 p = o->localPosition();
        p.x = v[0];
        p.y = v[1];
        // With two numbers the depth stays as it was, because p starts from the current position.
        if (tr.width == 3)
            p.z = v[2];
        o->setLocalPosition(p);
        return;
    }
    case ClipTrack::Target::Rotation:
        o->setLocalRotation(rotationZ(v[0]));
        return;
    case ClipTrack::Target::Scale: {
        Vec3 s = o->localScale();
        s.x = v[0];
        s.y = v[1];
        if (tr.width == 3)
            s.z = v[2];
        o->setLocalScale(s);
        return;
    }
    case ClipTrack::Target::Active:
        // Samples are numbers, so a switch is on only above 0.5: 0.5 itself is off, 0.6 is on.
        o->setActive(v[0] > 0.5f);
        return;
    case ClipTrack::Target::Enabled:
        if (Component* c = b.component.get())
            c->setEnabled(v[0] > 0.5f);
        return;
    case ClipTrack::Target::Field:
    case ClipTrack::Target::FieldAlpha:
        break;
    }
    Component* c = b.component.get();
    if (!c)
        return;
    if (tr.target == ClipTrack::Target::FieldAlpha) {
        // Reads the current colour first so that red, green and blue go back unchanged and only
        // alpha follows the track.
        b.field->read(c, *b.colour);
        static_cast<TypedFieldValue<Color>&>(*b.colour).value.a = v[0];
        b.field->assign(c, *b.colour);
        return;
    }
    // Ref tracks have no decoded keys, so they go on to set() below with the raw clip value.
    if (key >= 0 && size_t(key) < b.keys.size()) {
        b.field->assign(c, *b.keys[size_t(key)]);
        return;
    }
    ClipLoadContext ctx(scene);
    std::string err;
    bool ok = false;
    if (key >= 0) {
        ok = b.field->set(c, tr.values[size_t(key)], ctx, err);
    } else {
        if (tr.width == 1)
            b.scratch = v[0];
        else
            for (int i = 0; i < tr.width; ++i)
                b.scratch[size_t(i)] = v[i];
        ok = b.field->set(c, b.scratch, ctx, err);
    }
    if (!ok) {
        // Idling the track keeps later frames from trying the same refused value again.
        b.idle = true;
        warn(b, "set", tr.component + "." + tr.field + ": " + (err.empty() ? "the value does not fit" : err),
             warnings);
    }
}

} // namespace eng
