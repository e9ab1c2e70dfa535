#include "game/story/StoryTypes.h"

#include "engine/core/Describe.h"
#include "game/story/DialogueManager.h"
#include "game/story/DialogueTrigger.h"
#include "game/story/IceBlock.h"
#include "game/story/ImpettaShow.h"
#include "game/story/LeverAndCage.h"
#include "game/story/MageFlower.h"
#include "game/story/PortraitCharacter.h"
#include "game/story/ShowButton.h"
#include "game/story/Stranger.h"
#include "game/story/TalkScript.h"

namespace game {

void registerStoryTypes(eng::TypeRegistry& types)
{
    types.add<DialogueManager>();
    types.add<DialogueTrigger>();
    types.add<TalkScript>();
    types.add<CatTutor>();
    types.add<RezzettaScript>();
    types.add<RealRezettaDialogue>();
    types.add<ShowButton>();
    types.add<IceBlock>();
    types.add<LevelArmScript>();
    types.add<CageScript>();
    types.add<AstralFreeCage>();
    types.add<StrangerStuck>();
    types.add<WorkingStranger>();
    types.add<GoldenFlower>();
    types.add<MageHouse>();
    types.add<ImpettaShow>();
}

} // namespace game
