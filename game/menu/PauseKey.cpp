#include "game/menu/PauseKey.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace game {

void PauseKey::describe(eng::TypeBuilder<PauseKey>& t)
{
    t.field("PauseButton", &PauseKey::PauseButton);
    t.field("ResumeButton", &PauseKey::ResumeButton);
    t.field("Panel", &PauseKey::Panel);
}

void PauseKey::update()
{
    if (!input().keyDown(eng::Input::Key::Pause))
        return;
    const eng::Object* panel = Panel.get();
    eng::Button* b = panel && panel->activeInHierarchy() ? ResumeButton.get() : PauseButton.get();
    // Only a button the player could press now: hidden or disabled ones stay as they are.
    if (!b || !b->acceptsPointer())
        return;
    b->onPress.invoke();
    b->onRelease.invoke();
    b->onClick.invoke();
}

} // namespace game
