#pragma once
// The run's bookkeeping and aids: splits, the ghost, the fall ledger, the charge pips.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerRunTypes(eng::TypeRegistry& types);

} // namespace game
