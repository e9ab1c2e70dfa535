// The game with the test fixtures' own components (DemoTicker): scenarios run fixture scenes with it.
// Its own name keeps its progress apart from a player's.
#include "app/AppSetup.h"
#include "engine/core/Reflection.h"
#include "game/GameTypes.h"
#include "support/DemoTicker.h"

namespace app {

const char* const kAppName = "EmberleapTests";

void registerAppTypes(eng::TypeRegistry& types)
{
    game::registerGameTypes(types);
    types.add<test::DemoTicker>();
}

} // namespace app
