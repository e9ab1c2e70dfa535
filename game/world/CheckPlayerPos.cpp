/*
 * Raises the shared room-check flag when an object tagged "Player" enters, and registers a
 * callback that sets it to false.
 */
#include "game/world/CheckPlayerPos.h"

#include "engine/core/StaticState.h"

namespace game {

bool CheckPlayerPos::CheckPos = false;

namespace {
const bool kFlagsRegistered = eng::StaticState::add([] { CheckPlayerPos::CheckPos = false; });
} // namespace

void CheckPlayerPos::onTriggerEnter(const eng::Contact& c)
{
    (void)kFlagsRegistered;
    if (c.otherTag() == "Player")
        CheckPos = true;
}

} // namespace game
