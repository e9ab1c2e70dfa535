/*
 * Polls the submit key each frame and calls TutorialControl::NextButton, so the last page closes
 * the tutorial here too.
 */
#include "game/menu/TutorialKeys.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/menu/MenuFocus.h"
#include "game/menu/TutorialControl.h"

namespace game {

void TutorialKeys::describe(eng::TypeBuilder<TutorialKeys>& t)
{
    t.field("Tutorial", &TutorialKeys::Tutorial);
    t.field("Focus", &TutorialKeys::Focus);
}

void TutorialKeys::update()
{
    TutorialControl* tutorial = Tutorial.get();
    if (!tutorial || !input().keyDown(eng::Input::Key::Submit) || time().timeScale() <= 0)
        return;
    // With no Focus set, the panel check is skipped and the key still turns the page.
    if (const MenuFocus* focus = Focus.get(); focus && focus->panelOpen())
        return;
    tutorial->NextButton();
}

} // namespace game
