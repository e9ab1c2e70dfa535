#pragma once
// What a trigger or solid contact event tells a component: the other collider, its object and tag.
#include "engine/core/Math.h"

#include <string>

namespace eng {

class Collider;
class Object;

struct Contact {
    Collider* self = nullptr;  // the receiving component's own collider
    Collider* other = nullptr; // the other collider
    Object* otherObject = nullptr;
    Vec2 normal{0, 0}; // solid contacts: from self toward other
    Vec2 point{0, 0};  // solid contacts: a world contact point
    const std::string& otherTag() const;
};

} // namespace eng
