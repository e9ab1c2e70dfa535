/*
 * Gives the hero the watering can once and records it in the stored progress, which keeps the can
 * hidden on later starts.
 */
#include "game/props/WateringCan.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/audio/SoundCatalogue.h"
#include "game/world/ProgressKeys.h"

namespace game {

void WateringCan::onStart()
{
    // A can already taken switches itself off without looking for a sound manager.
    if (get(prefs(), keys::MageFlower) > 0)
        object().setActive(false);
    else if (!sound)
        sound = scene().findObjectOfType<AudioManager>();
}

void WateringCan::onTriggerEnter(const eng::Contact& c)
{
    if (!c.otherObject || !c.otherObject->compareTag("Player"))
        return;
    if (AudioManager* a = sound.get())
        a->Play("Coin");
    set(prefs(), keys::MageFlower, 1);
    object().setActive(false);
}

} // namespace game
