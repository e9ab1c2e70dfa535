#include "game/menu/MenuTypes.h"

#include "engine/core/Describe.h"
#include "game/menu/AboutPanel.h"
#include "game/menu/ButtonUnlock.h"
#include "game/menu/CameraResolutin.h"
#include "game/menu/DontDestroy.h"
#include "game/menu/FindForceCamera.h"
#include "game/menu/HatChoose.h"
#include "game/menu/HatInfo.h"
#include "game/menu/HidePointer.h"
#include "game/menu/MenuFocus.h"
#include "game/menu/MenuManager.h"
#include "game/menu/PauseKey.h"
#include "game/menu/ResolutionManager.h"
#include "game/menu/ShowAchievement.h"
#include "game/menu/TVShader.h"
#include "game/menu/TextLang.h"
#include "game/menu/TextLanguageChanger.h"
#include "game/menu/TutorialControl.h"
#include "game/menu/TutorialKeys.h"

namespace game {

void registerMenuTypes(eng::TypeRegistry& types)
{
    types.add<ShowAchievement>();
    types.add<HatChoose>();
    types.add<ButtonUnlock>();
    types.add<HatInfo>();
    types.add<TextLang>();
    types.add<TextLanguageChanger>();
    types.add<MenuManager>();
    types.add<MenuFocus>();
    types.add<AboutPanel>();
    types.add<PauseKey>();
    types.add<FindForceCamera>();
    types.add<CameraResolutin>();
    types.add<TVShader>();
    types.add<DontDestroy>();
    types.add<TutorialControl>();
    types.add<TutorialKeys>();
    types.add<HidePointer>();
    types.add<ResolutionManager>();
}

} // namespace game
