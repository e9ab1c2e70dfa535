/*
 * Pushes the hero's body while something stays in a water zone. Entry stores the body, and each
 * stay event then adds the zone's force to it, vertical for the waterfall and horizontal for the
 * stream.
 */
#include "game/props/WaterForces.h"

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"

namespace game {
namespace {

void rememberHero(eng::Ref<eng::Body2D>& player, const eng::Contact& c)
{
    // Other objects entering the zone leave the stored body as it was.
    if (c.otherObject && c.otherObject->compareTag("Player"))
        player = c.otherObject->getComponent<eng::Body2D>();
}

} // namespace

void WaterFallSuppress::describe(eng::TypeBuilder<WaterFallSuppress>& t)
{
    t.field("coll", &WaterFallSuppress::coll).field("Player", &WaterFallSuppress::Player);
    t.field("Force", &WaterFallSuppress::Force).field("clip", &WaterFallSuppress::clip);
    t.field("sound", &WaterFallSuppress::sound);
}

// The roar starts with the zone, and again whenever its room comes back on.
void WaterFallSuppress::onEnable()
{
    if (eng::SoundSource* s = sound.get())
        s->play();
}

void WaterFallSuppress::onTriggerEnter(const eng::Contact& c)
{
    rememberHero(Player, c);
}

void WaterFallSuppress::onTriggerStay(const eng::Contact&)
{
    // The force belongs to the event, not to the body that caused it: with the hero and one other
    // body inside, a Force of 10 is added twice per step.
    if (eng::Body2D* body = Player.get())
        body->addForce(eng::Vec2(0, float(Force)));
}

void WaterPlayerCollide::describe(eng::TypeBuilder<WaterPlayerCollide>& t)
{
    t.field("Player", &WaterPlayerCollide::Player).field("Force", &WaterPlayerCollide::Force);
}

void WaterPlayerCollide::onTriggerEnter(const eng::Contact& c)
{
    rememberHero(Player, c);
}

void WaterPlayerCollide::onTriggerStay(const eng::Contact&)
{
    if (eng::Body2D* body = Player.get())
        body->addForce(eng::Vec2(float(Force), 0));
}

} // namespace game
