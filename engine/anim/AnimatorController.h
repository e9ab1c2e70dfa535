#pragma once
// An animator controller asset: parameters, states with clips, and transitions with conditions.
//
// File (anims/*.json):
//   { "version": 1,
//     "parameters": [ { "name": "Grounded", "type": "bool", "default": true },
//                     { "name": "Speed", "type": "float" }, { "name": "Hat", "type": "int", "default": 2 },
//                     { "name": "Jump", "type": "trigger" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "anims/hero_idle.json", "behaviours": ["IdleHook"] },
//                 { "name": "Run", "speed": 1.5,
//                   "clip": { "length": 0.4, "loop": true, "tracks": [...] } } ],
//     "transitions": [
//       { "from": "Idle", "to": "Run", "conditions": [ { "param": "Speed", "greater": 0.1 } ] },
//       { "from": "Run", "to": "Idle", "exitTime": 1,
//         "conditions": [ { "param": "Grounded", "equals": true } ] },
//       { "from": "AnyState", "to": "Jump", "canReenter": true,
//         "conditions": [ { "param": "Jump" } ] } ] }
//
// Conditions: a trigger is set (no operator); a bool "equals" true or false; a float is "greater" or
// "less" than a number; an int "equals", "notEquals", is "greater" or "less". All conditions of a
// transition must hold. "exitTime" (normalised: 1 = the end of the clip's first pass) lets the
// transition happen only once the state's time has reached that point; in a looping state the point
// comes back every pass. Transitions from "AnyState" are tried first, then those of the current state,
// each in file order; at most one is taken per frame. Taking it resets the triggers it tested.
// An AnyState transition never re-enters the state it leads to unless "canReenter" is true.
// "defaultState" defaults to the first state. A state without a clip lasts one second and animates
// nothing. Transitions are instant (no blending); the state entered starts at time 0.
// "behaviours" names component types that belong to a state (state hooks); an animator checks when it
// binds the controller that each is a registered type and warns once otherwise. They take no calls.
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetDatabase;

enum class AnimParamType { Bool, Float, Int, Trigger };
const char* animParamTypeName(AnimParamType type);

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    bool b = false; // default of a bool
    float f = 0;    // default of a float
    int i = 0;      // default of an int
};

struct AnimCondition {
    enum class Op { TriggerSet, Equals, NotEquals, Greater, Less };
    int param = 0;
    Op op = Op::TriggerSet;
    bool b = false;
    float f = 0;
    int i = 0;
};

struct AnimTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0; // normalised state time
    bool canReenter = false;
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be null: a one-second state that animates nothing
    float speed = 1;                           // clip seconds per second of game time, >= 0
    std::vector<int> transitions;              // indices into AnimatorController::transitions, in order
    std::vector<std::string> behaviours;       // component type names attached to the state
    float length() const { return clip ? clip->length : 1.0f; }
    bool loops() const { return clip && clip->loop; }
};

struct AnimatorController {
    std::string path;
    std::vector<AnimParam> params;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<int> anyStateTransitions; // indices, in order
    int defaultState = 0;

    // -1 when there is no parameter of that name.
    int paramIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
};

// Reads a controller from parsed JSON; clip files are loaded through `db`. False with one line: the
// file, the parameter, state or transition, and the field.
bool parseAnimatorController(const Json& doc, const std::string& file, AssetDatabase& db,
                             AnimatorController& out, std::string& error);
// The AssetDatabase loader for controller files.
std::shared_ptr<AnimatorController> loadAnimatorController(AssetDatabase& db, const std::string& path,
                                                           std::string& error);

} // namespace eng
