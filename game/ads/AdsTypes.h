#pragma once
// The simulated adverts' manager.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerAdsTypes(eng::TypeRegistry& types);

} // namespace game
