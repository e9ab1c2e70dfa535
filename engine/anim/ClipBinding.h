#pragma once
// A clip's tracks bound to the children and components of one animated object. Holds weak refs
// only: a child that is destroyed simply stops being animated. A track whose target is missing or
// whose values do not fit the field warns once and stays idle. Values are written only when they
// change (or when forced, on entering a state), so code may set what no playing clip animates.
// A field track's keys are decoded into the field's own type when the track is first bound to a
// component (sprites and other assets looked up once), so playing them never touches the heap.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace eng {

class Object;
class Component;
class Scene;
class WarnOnce;

class ClipBinding {
public:
    // Resolves every track of `clip` (may be null) below `root`. Reuses its storage.
    void bind(const AnimationClip* clip, Object& root, WarnOnce* warnings);
    // Writes every track's value at `t` seconds into the clip (0 to length).
    void apply(float t, bool force, Scene& scene, WarnOnce* warnings);
    const AnimationClip* clip() const { return clip_; }

private:
    struct Bound {
        const ClipTrack* track = nullptr;
        Ref<Object> object;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        bool linear = false; // numbers blended between keys (else the key in force)
        bool idle = false;   // not bound, or its values do not fit
        int lastKey = -1;
        bool written = false;
        float last[4] = {0, 0, 0, 0};
        Json scratch; // the blended value of a field track, kept to avoid allocating per write
        // Step keys decoded for `keysOf`'s field (kept while the track binds to the same component);
        // empty for refs, which are looked up in the running scene at each write.
        std::vector<std::unique_ptr<FieldValue>> keys;
        Ref<Component> keysOf;
        const FieldInfo* keysField = nullptr;
        std::unique_ptr<FieldValue> colour; // an alpha track's colour, read and written in place
    };
    void bindTrack(Bound& b, const ClipTrack& t, Object& root, Scene& scene, WarnOnce* warnings);
    bool decodeKeys(Bound& b, Component& c, Scene& scene, WarnOnce* warnings);
    void write(Bound& b, const float* v, int key, Scene& scene, WarnOnce* warnings);
    void warn(const Bound& b, const char* what, const std::string& detail, WarnOnce* warnings) const;

    const AnimationClip* clip_ = nullptr;
    Ref<Object> root_;
    std::vector<Bound> bound_;
};

} // namespace eng
