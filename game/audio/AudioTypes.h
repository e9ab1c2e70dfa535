#pragma once
// Music, the sound catalogue and the scenery's sound events.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerAudioTypes(eng::TypeRegistry& types);

} // namespace game
