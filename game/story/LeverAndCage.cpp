/*
 * Moves two kinds of platform, the arm and the cage, toward whichever spot is current. Contacts
 * with the hero switch the arm's target and speed and write the static `PlayerOn`; the cage has no
 * contacts of its own and reads that flag in each update. Both then take their step through
 * moveToward. The flag is one value for the whole program, so any arm drives every cage.
 */
#include "game/story/LeverAndCage.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "game/props/PlatformCarry.h"
#include "game/world/ProgressKeys.h"

#include <glm/geometric.hpp>

namespace game {

bool LevelArmScript::PlayerOn = false;

namespace {

// A static keeps its value when its components are gone; the registered reset keeps a leftover
// true from lowering cages with nobody on an arm.
const bool kFlagsRegistered = eng::StaticState::add([] { LevelArmScript::PlayerOn = false; });

constexpr float kArmDown = 0.2f;    // the arm sinks under the hero
constexpr float kArmUp = 0.03f;     // and rises back slowly
constexpr float kCageDown = 0.5f;   // the cage swings down while the hero is on the arm
constexpr float kCageUp = 0.1f;     // and back after
constexpr float kChainsStop = 0.2f; // the chains rest once the cage is this close to its spot

bool isHero(const eng::Contact& c)
{
    return c.otherObject && c.otherObject->compareTag("Player");
}

void setActive(const eng::Ref<eng::Object>& o, bool on)
{
    if (eng::Object* obj = o.get())
        obj->setActive(on);
}

// Toward `target` by at most `speed` × the frame, stopping exactly on it.
void moveToward(eng::Object& o, const eng::Ref<eng::Object>& target, float speed, float dt)
{
    // Only x and y are used. At speed 0.2 and a frame of 0.02 s the step is at most 0.004 units;
    // without a target the object stays put.
    if (const eng::Object* t = target.get())
        travelStep(o, eng::Vec2(t->position()), speed * dt);
}

} // namespace

void LevelArmScript::describe(eng::TypeBuilder<LevelArmScript>& t)
{
    t.field("speed", &LevelArmScript::speed).field("waitTime", &LevelArmScript::waitTime);
    t.field("starWaitTime", &LevelArmScript::starWaitTime).field("Spot1", &LevelArmScript::Spot1);
    t.field("Spot2", &LevelArmScript::Spot2).field("SpotPosition", &LevelArmScript::SpotPosition);
    t.field("AstralCage", &LevelArmScript::AstralCage).field("DroppedCage", &LevelArmScript::DroppedCage);
    t.property<bool>(
        "PlayerOn", [](const LevelArmScript&) { return LevelArmScript::PlayerOn; },
        [](LevelArmScript&, bool v) { LevelArmScript::PlayerOn = v; });
}

void LevelArmScript::onStart()
{
    SpotPosition = Spot1;
}

void LevelArmScript::update()
{
    moveToward(object(), SpotPosition, speed, time().deltaTime());
}

void LevelArmScript::onContactBegin(const eng::Contact& c)
{
    if (!isHero(c))
        return;
    PlayerOn = true;
    SpotPosition = Spot2;
    speed = kArmDown;
    carryPlayer(object(), c);
    // Checked at each landing, so a companion freed while the scene runs changes the cages the
    // next time the hero steps on.
    if (get(prefs(), keys::AstralFree) == 1) {
        setActive(AstralCage, false);
        setActive(DroppedCage, true);
    }
}

void LevelArmScript::onContactEnd(const eng::Contact& c)
{
    if (!isHero(c))
        return;
    PlayerOn = false;
    SpotPosition = Spot1;
    speed = kArmUp;
    dropPlayer(c);
}

void CageScript::describe(eng::TypeBuilder<CageScript>& t)
{
    t.field("speed", &CageScript::speed).field("waitTime", &CageScript::waitTime);
    t.field("starWaitTime", &CageScript::starWaitTime).field("Spot1", &CageScript::Spot1);
    t.field("Spot2", &CageScript::Spot2).field("SpotPosition", &CageScript::SpotPosition);
    t.field("ChainsAnim", &CageScript::ChainsAnim).field("AstralCage", &CageScript::AstralCage);
}

void CageScript::onStart()
{
    // Read once, at the start; a later change is picked up by the arm, which hides its own
    // `AstralCage`.
    if (get(prefs(), keys::AstralFree) == 1)
        setActive(AstralCage, false);
    SpotPosition = Spot1;
}

void CageScript::update()
{
    const bool down = LevelArmScript::PlayerOn;
    SpotPosition = down ? Spot2 : Spot1;
    speed = down ? kCageDown : kCageUp;
    if (const eng::Object* target = SpotPosition.get()) {
        // Measured before this frame's step, so the chains follow the position the cage had on
        // entering update.
        const float d = glm::length(eng::Vec2(target->position()) - eng::Vec2(object().position()));
        if (eng::Animator* chains = ChainsAnim.get()) {
            // At most one of the two bools is true. With the hero on the arm and 0.5 left to go,
            // "Down" is true and "Up" false; at 0.1 both are false and the chains rest, though the
            // cage still moves on to its spot.
            chains->setBool("Down", down && d >= kChainsStop);
            chains->setBool("Up", !down && d >= kChainsStop);
        }
    }
    moveToward(object(), SpotPosition, speed, time().deltaTime());
}

} // namespace game
