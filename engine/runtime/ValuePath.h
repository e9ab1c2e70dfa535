#pragma once
// Values of a running scene named by text, for scripts and traces:
//   "/Player.position"            an object's world position (also .rotation, .scale, .active)
//                                 ("/Name" also finds an active "Name" that was re-parented)
//   "/Player:Movement.canMove"    a reflected field of a component
//   "time.scale", "time.time", "time.frame", "pref.int.KEY", "pref.float.KEY"
//   "scene.name", "scene.index"   the active scene (its file's name; its build index, -1 outside the list)
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Scene;

struct ValuePath {
    enum class Kind {
        ObjectProperty,
        ComponentField,
        Time,
        PrefInt,
        PrefFloat,
        Scene
    } kind = Kind::ObjectProperty;
    std::string object;    // object path
    std::string component; // component type name
    std::string member;    // field, property or key
};

// False with one line when the text is not a value path.
bool parseValuePath(const std::string& text, ValuePath& out, std::string& error);
// The value as it stands; null when the object or component does not exist (yet).
nlohmann::json readValue(Scene& scene, const ValuePath& path);
// Writes a value (a teleport for .position); false with one line.
bool writeValue(Scene& scene, const ValuePath& path, const nlohmann::json& value, std::string& error);
// Calls a reflected method on the named component ("/Player:Movement.JumpButton_Down"); `arg` may be empty.
bool callMethod(Scene& scene, const ValuePath& path, const std::string* arg, std::string& error);

} // namespace eng
