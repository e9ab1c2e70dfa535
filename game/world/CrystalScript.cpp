/*
 * Hides a crystal whose key already holds 1, and turns the hero's touch into a stored key, one
 * more on the tally and a burst.
 */
#include "game/world/CrystalScript.h"

#include "engine/core/Object.h"
#include "engine/platform/ProgressStore.h"
#include "game/audio/SoundCatalogue.h"
#include "game/world/CrystalCounter.h"

namespace game {

void CrystalScript::onStart()
{
    if (prefs().getInt(CrystalID) == 1)
        object().setActive(false);
}

void CrystalScript::onTriggerEnter(const eng::Contact& c)
{
    if (!c.otherObject || c.otherObject->tag() != "Player")
        return;
    if (AudioManager* a = sound.get())
        a->Play("Coin");
    // Stored before the object goes inactive, so a later onStart finds 1 and hides the crystal.
    prefs().setInt(CrystalID, 1);
    CrystalCounter::SumCrystal();
    if (eng::Object* b = burst.get())
        b->setActive(true);
    object().setActive(false);
}

} // namespace game
