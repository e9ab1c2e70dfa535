/*
 * A contact by the object named "Player" makes two controls non-interactable, unless DisableScript
 * is set.
 */
#include "game/world/SaveDisable.h"

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace game {
namespace {

void switchOff(const eng::Ref<eng::Object>& holder)
{
    // An empty reference or a holder without a Selectable is passed over.
    if (eng::Object* o = holder.get())
        if (auto* control = o->getComponent<eng::Selectable>())
            control->setInteractable(false);
}

} // namespace

void SaveDisable::onContactBegin(const eng::Contact& c)
{
    if (DisableScript || !c.otherObject || c.otherObject->name() != "Player")
        return;
    switchOff(SaveButton);
    switchOff(ReturnButton);
}

} // namespace game
