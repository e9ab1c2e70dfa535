/*
 * Hands the timed destruction to the scene once, at start.
 */
#include "game/player/DestroyAfter.h"

#include "engine/core/Scene.h"

namespace game {

void DestroyAfter::onStart()
{
    // A negative delay is passed as 0.
    scene().destroy(&object(), delay > 0 ? delay : 0.0f);
}

} // namespace game
