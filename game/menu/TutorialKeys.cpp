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

bool TutorialKeys::keysAreOurs() const
{
    const MenuFocus* focus = Focus.get();
    return Tutorial.get() && !(focus && focus->panelOpen());
}

void TutorialKeys::update()
{
    if (input().keyDown(eng::Input::Key::Submit) && keysAreOurs())
        Tutorial.get()->NextButton();
}

void TutorialKeys::lateUpdate()
{
    if (input().backPressed() && keysAreOurs())
        Tutorial.get()->Close();
}

} // namespace game
