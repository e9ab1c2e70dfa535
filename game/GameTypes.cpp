// Registers the game's component types with the engine's registry, and resets the class-wide flags.
// Each folder registers its own types beside their definitions (game/<folder>/<Folder>Types.cpp): a
// new component is added to its folder's list.
#include "game/GameTypes.h"

#include "engine/core/StaticState.h"
#include "game/ads/AdsTypes.h"
#include "game/audio/AudioTypes.h"
#include "game/boss/BossTypes.h"
#include "game/enemies/EnemyTypes.h"
#include "game/menu/MenuTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/props/PropTypes.h"
#include "game/run/RunTypes.h"
#include "game/settings/SettingsTypes.h"
#include "game/story/StoryTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& types)
{
    registerAdsTypes(types);
    registerAudioTypes(types);
    registerBossTypes(types);
    registerEnemyTypes(types);
    registerMenuTypes(types);
    registerPlayerTypes(types);
    registerPropTypes(types);
    registerRunTypes(types);
    registerSettingsTypes(types);
    registerStoryTypes(types);
    registerWorldTypes(types);
}

// No flag is named here. A class with static state hands StaticState a callback from its own
// source file, as ADSmanager.cpp does for `instance`, so a new static is covered only once its
// class does likewise. The reset touches statics and not live objects: an ADSmanager alive at that
// moment keeps running with `instance` empty, and the next one created then takes the place
// instead of destroying itself. Tests should therefore reset between scenes, not in the middle of
// one.
void resetClassFlags()
{
    // The callbacks were added while statics were being initialised, so no setup call is needed
    // before this one.
    eng::StaticState::resetAll();
}

} // namespace game
