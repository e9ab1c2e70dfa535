#pragma once
// The world's rooms, camera, run clock, saving, pause, crystals and statistics.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerWorldTypes(eng::TypeRegistry& types);

} // namespace game
