#pragma once
// The world's props: platforms, water, breaking things, spinners, lights.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerPropTypes(eng::TypeRegistry& types);

} // namespace game
