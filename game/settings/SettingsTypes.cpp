#include "game/settings/SettingsTypes.h"

#include "engine/core/Describe.h"
#include "game/settings/ControlsPanel.h"
#include "game/settings/PlayerSettings.h"

namespace game {

void registerSettingsTypes(eng::TypeRegistry& types)
{
    types.add<PlayerSettings>();
    types.add<ControlsPanel>();
}

} // namespace game
