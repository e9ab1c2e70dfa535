#pragma once
// The hero: movement, jumping, animation, touch controls, and the developer's helpers.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerPlayerTypes(eng::TypeRegistry& types);

} // namespace game
