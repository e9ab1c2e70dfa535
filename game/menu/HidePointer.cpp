/*
 * Deactivates its own object, either at start when the stored TutorCompleted is 1 or on contact
 * with an object tagged Player.
 */
#include "game/menu/HidePointer.h"

#include "engine/core/Object.h"
#include "game/world/ProgressKeys.h"

namespace game {

void HidePointer::onStart()
{
    if (get(prefs(), keys::TutorCompleted) == 1)
        object().setActive(false);
}

void HidePointer::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherObject && c.otherObject->tag() == "Player")
        object().setActive(false);
}

} // namespace game
