#pragma once
// The menus, the texts in two languages, the tutorial, the camera's fit and the screen effect.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerMenuTypes(eng::TypeRegistry& types);

} // namespace game
