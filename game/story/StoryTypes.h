#pragma once
// The talking characters, the dialogue and the rescues.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerStoryTypes(eng::TypeRegistry& types);

} // namespace game
