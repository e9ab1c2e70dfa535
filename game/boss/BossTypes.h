#pragma once
// The lair's keeper, its paws and the fight's crystals.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerBossTypes(eng::TypeRegistry& types);

} // namespace game
