#pragma once
// The settings and controls panels.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerSettingsTypes(eng::TypeRegistry& types);

} // namespace game
