#pragma once
// An animation clip asset: a length, a loop flag, tracks that animate the children and components
// of the animated object, and events that call a method by name on the animated object's components.
//
// File (anims/*.json), or the "clip" object of a controller state:
//   { "version": 1, "length": 0.6, "loop": true,
//     "tracks": [
//       { "path": "Body", "property": "position", "keys": [[0, [0, 0]], [0.3, [0, 0.25]]] },
//       { "path": "Body", "property": "rotation", "interp": "step", "keys": [[0, 0], [0.3, 90]] },
//       { "path": "Spark", "property": "active", "keys": [[0, false], [0.2, true]] },
//       { "path": "Hitbox", "component": "BoxCollider", "field": "enabled",
//         "keys": [[0, false], [0.3, true]] },
//       { "path": "Body", "component": "SpriteRenderer", "field": "sprite",
//         "keys": [[0, "hero/walk_0"], [0.15, "hero/walk_1"]] },
//       { "path": "Body", "component": "SpriteRenderer", "field": "color",
//         "keys": [[0, "#ffffff"], [0.6, [1, 0, 0, 1]]] },
//       { "path": "Label", "component": "Text", "field": "color.a", "keys": [[0, 1], [0.6, 0]] } ],
//     "events": [ { "time": 0.3, "method": "WalkSound" }, { "time": 0.5, "method": "Say", "arg": "hi" } ] }
//
// "path" is a child path below the animated object ("" or absent: the object itself). A track sets
// one of the object's "position" (local, [x, y] keeps z, or [x, y, z]), "rotation" (local, degrees
// about z), "scale" (a number, [x, y] or [x, y, z]) or "active"; or a component's "enabled" switch;
// or any reflected field of a component by name; "FIELD.a" sets only the alpha of a colour field.
// Keys are [time in seconds, value] in ascending time. "interp" is "linear" (the default for numbers,
// vectors and colours) or "step" (the only choice for switches, names and other values).
// Times lie in [0, length]; values are written only when they change.
#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AssetDatabase;

// Clip times within this many seconds of a key, an event or an exit point count as reaching it.
inline constexpr float kTimeTolerance = 1e-5f;

struct ClipTrack {
    enum class Target { Position, Rotation, Scale, Active, Enabled, Field, FieldAlpha };
    enum class Interp { Step, Linear };

    std::string path;      // child path below the animated object; empty for the object itself
    std::string component; // component type name (Enabled, Field, FieldAlpha)
    std::string field;     // reflected field name (Field, FieldAlpha: without ".a")
    Target target = Target::Position;
    Interp interp = Interp::Linear;
    bool interpGiven = false; // the file chose the interpolation (else field tracks follow the field's type)
    int width = 0;            // numbers per key for numeric tracks (1 to 4); 0 for JSON-valued ones
    std::vector<float> times; // ascending
    std::vector<float> numbers; // width numbers per key (numeric tracks)
    std::vector<Json> values;   // one value per key (step field tracks that are not numeric)

    // "Body:SpriteRenderer.sprite", "Body.position", for messages.
    std::string label() const;
    // The key in force at `t`: the last key whose time is at most t (the first key before it).
    int keyAt(float t) const;
    // Samples a numeric track into out[0..width), between keys when `linear`.
    void sample(float t, bool linear, float* out) const;
};

struct ClipEvent {
    float time = 0;
    std::string method;
    MethodArg arg; // none, or one bool, int, float or string
};

struct AnimationClip {
    std::string source; // the file, or "controller file, state X" for an inline clip
    float length = 1;   // seconds, > 0
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events; // ascending time
};

// Reads a clip from parsed JSON (a file's root or an inline object); `source` names it in messages.
// False with one line: the source, the track or event and the field.
bool parseAnimationClip(const Json& j, const std::string& source, bool isFile, AnimationClip& out,
                        std::string& error);
// The AssetDatabase loader for clip files.
std::shared_ptr<AnimationClip> loadAnimationClip(AssetDatabase& db, const std::string& path,
                                                 std::string& error);

} // namespace eng
