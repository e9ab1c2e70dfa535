/*
 * Moves the hero by writing its position directly. The direction buttons all go through moveBy,
 * which does nothing while no hero is known.
 */
#include "game/player/DebugPlayer.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

void DebugPlayer::describe(eng::TypeBuilder<DebugPlayer>& t)
{
    t.field("Player", &DebugPlayer::Player);
    t.method("PlayerUp", &DebugPlayer::PlayerUp).method("PlayerDown", &DebugPlayer::PlayerDown);
    t.method("PlayerLeft", &DebugPlayer::PlayerLeft).method("PlayerRight", &DebugPlayer::PlayerRight);
    t.method("ExitPanel", &DebugPlayer::ExitPanel);
}

void DebugPlayer::findPlayer()
{
    // A Player set in the scene is kept; the tag search runs only while the reference is empty.
    if (!Player)
        Player = scene().findWithTag("Player");
}

void DebugPlayer::onStart()
{
    findPlayer();
}

void DebugPlayer::update()
{
    findPlayer();
}

void DebugPlayer::moveBy(float dx, float dy)
{
    if (eng::Object* hero = Player.get()) {
        const eng::Vec3 p = hero->position();
        // The depth is reset to 0 on each move: PlayerUp takes (3, 5, 2) to (3, 7, 0).
        hero->setPosition(eng::Vec3(p.x + dx, p.y + dy, 0));
    }
}

void DebugPlayer::PlayerUp()
{
    moveBy(0, kVerticalStep);
}
void DebugPlayer::PlayerDown()
{
    moveBy(0, -kVerticalStep);
}
void DebugPlayer::PlayerLeft()
{
    moveBy(-kHorizontalStep, 0);
}
void DebugPlayer::PlayerRight()
{
    moveBy(kHorizontalStep, 0);
}
void DebugPlayer::ExitPanel()
{
}

} // namespace game
