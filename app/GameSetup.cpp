// The shipped game: its name and its components.
#include "app/AppSetup.h"
#include "game/GameTypes.h"

namespace app {

// Never change it: players' progress lives in its folder.
const char* const kAppName = "Emberleap";

void registerAppTypes(eng::TypeRegistry& types)
{
    game::registerGameTypes(types);
}

} // namespace app
