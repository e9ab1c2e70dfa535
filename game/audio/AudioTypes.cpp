#include "game/audio/AudioTypes.h"

#include "engine/core/Describe.h"
#include "game/audio/PlayMusic.h"
#include "game/audio/SceneryEvents.h"
#include "game/audio/SoundCatalogue.h"
#include "game/audio/SoundScript.h"
#include "game/audio/WaveSound.h"

namespace game {

void registerAudioTypes(eng::TypeRegistry& types)
{
    types.add<AudioManager>();
    types.add<MainMenuSounds>();
    types.add<SoundScript>();
    types.add<PlayMusic>();
    types.add<FlexSound>();
    types.add<ChainsMoveSound>();
    types.add<EventForTree>();
    types.add<WaveSound>();
}

} // namespace game
