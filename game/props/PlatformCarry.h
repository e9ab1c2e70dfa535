#pragma once
// What the carrying platforms and the sliding scenery share: the hero rides a platform as its child
// (so it moves with every step of the platform, reversals included) and is let go where it stands.
#include "engine/core/Math.h"

namespace eng {
class Object;
struct Contact;
} // namespace eng

namespace game {

// A solid contact with an object tagged "Player" began: that object becomes a child of `platform`,
// keeping its world position.
void carryPlayer(eng::Object& platform, const eng::Contact& c);
// A solid contact with an object tagged "Player" ended: that object goes back to the top level of the
// scene, keeping its world position.
void dropPlayer(const eng::Contact& c);

// Moves `o` toward `target` by at most `maxStep` in x and y, placing it at z = 0. True on arrival
// (closer than 0.2 to the target).
bool travelStep(eng::Object& o, eng::Vec2 target, float maxStep);

} // namespace game
