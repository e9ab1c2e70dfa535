/*
 * Answers the hero's touch with an animation. Landing on the chandelier uses up its swing and
 * makes the hero its child; leaving frees the hero and starts a 3 s wait that re-arms it. The
 * foliage holds a pose between entry and exit, while the grass keeps no state and shakes on each
 * entry.
 */
#include "game/props/SwingAndShake.h"

#include "engine/core/Object.h"
#include "game/props/PlatformCarry.h"

namespace game {
namespace {

bool isHero(const eng::Contact& c)
{
    return c.otherObject && c.otherObject->compareTag("Player");
}

} // namespace

void ChandelierTrigger::describe(eng::TypeBuilder<ChandelierTrigger>& t)
{
    t.field("anim", &ChandelierTrigger::anim).field("OffAnim", &ChandelierTrigger::OffAnim);
    t.field("PlayerOn", &ChandelierTrigger::PlayerOn);
    t.method("AnimOn", &ChandelierTrigger::AnimOn);
}

void ChandelierTrigger::onEnable()
{
    if (OffAnim && !PlayerOn)
        startRoutine(AnimOn());
}

void ChandelierTrigger::onContactBegin(const eng::Contact& c)
{
    if (!isHero(c) || OffAnim)
        return;
    PlayerOn = true;
    if (eng::Animator* a = anim.get())
        a->setTrigger("PlayerTrigger");
    OffAnim = true;
    carryPlayer(object(), c);
}

void ChandelierTrigger::onContactEnd(const eng::Contact& c)
{
    if (!isHero(c))
        return;
    PlayerOn = false;
    dropPlayer(c);
    startRoutine(AnimOn());
}

eng::Routine ChandelierTrigger::AnimOn()
{
    co_await eng::wait(3.0);
    // Waits can overlap, one per departure. If one re-arms the swing and the hero lands again
    // before a later one ends, PlayerOn stops that later wait from re-arming it in mid-ride.
    if (!PlayerOn)
        OffAnim = false;
}

void PlayerTriggerAnim::onTriggerEnter(const eng::Contact& c)
{
    if (!isHero(c) || OnTree)
        return;
    if (eng::Animator* a = anim.get())
        a->setBool("PlayerOnTree", true);
    OnTree = true;
}

void PlayerTriggerAnim::onTriggerExit(const eng::Contact& c)
{
    if (!isHero(c) || !OnTree)
        return;
    if (eng::Animator* a = anim.get())
        a->setBool("PlayerOnTree", false);
    OnTree = false;
}

void GrassAnimate::onTriggerEnter(const eng::Contact& c)
{
    if (isHero(c))
        if (eng::Animator* a = GrassAnim.get())
            a->setTrigger("Shake");
}

} // namespace game
