// The boss's rest cycle and its crystals: the crystal shields drop, the crystals glow, the boss rests
// behind its bubble shield; with both crystals broken the bubble bursts for good and the boss turns
// aggressive.
#include "engine/physics/CapsuleCollider.h"
#include "game/boss/BossHelpers.h"
#include "game/boss/CatHeroScript.h"

namespace game {

namespace {
constexpr float kAggressiveWindUpCut = 0.5f; // seconds taken off the simple attacks' wind-up
constexpr float kFirstAggressiveAction = 0.2f;
} // namespace

void CatHeroScript::CheckCrystal1()
{
    if (Crystal1Disabled)
        setBool(ShieldAnim, "OneCrystal", true);
    CheckBothShields();
}

void CatHeroScript::CheckCrystal2()
{
    if (Crystal2Disabled)
        setBool(ShieldAnim, "OneCrystal", true);
    CheckBothShields();
}

void CatHeroScript::CheckBothShields()
{
    if (!bothCrystalsGone())
        return;
    fire(ShieldAnim, "OffShield");
    startRoutine(DestroyShield());
    if (!aggressiveMode) {
        aggressiveMode = true;
        speed = kAggressiveSpeed;
        waitTime = kFirstAggressiveAction;
        AggTimer = kAggressiveWindUpCut;
    }
}

eng::Routine CatHeroScript::DestroyShield()
{
    co_await eng::wait(1);
    setActive(Shield, false);
}

eng::Routine CatHeroScript::MegaAttack()
{
    // The shields drop and the charge begins.
    CheckCrystal1();
    CheckCrystal2();
    if (!bothCrystalsGone()) {
        setActive(Shield, true);
        fire(ShieldAnim, "AwakeShield");
        if (Crystal1Disabled != Crystal2Disabled)
            setBool(ShieldAnim, "OneCrystal", true);
    }
    fire(anim, "Attack");
    fire(CrystalShieldAnim1, "ShieldOff");
    fire(CrystalShieldAnim2, "ShieldOff");
    ShieldOff = true;
    co_await eng::wait(0.5);

    // The crystals lie open and glow; the rest begins.
    setActive(CrystalShield1, false);
    setActive(CrystalShield2, false);
    if (!Crystal1Disabled)
        playParticles(Crystal1Particle);
    if (!Crystal2Disabled)
        playParticles(Crystal2Particle);
    rest = true;
    co_await eng::wait(2);

    stopParticles(Crystal1Particle);
    stopParticles(Crystal2Particle);
    co_await eng::wait(7);

    // The end of the rest: intact crystals are shielded again.
    rest = false;
    stage = 0;
    Attack = true;
    switchOn(catCollider, false);
    isSimpleAttack = false;
    if (!Crystal1Disabled)
        setActive(CrystalShield1, true);
    if (!Crystal2Disabled)
        setActive(CrystalShield2, true);
    ShieldOff = bothCrystalsGone();
    if (bothCrystalsGone())
        co_return;
    fire(ShieldAnim, "OffShield");
    co_await eng::wait(1);
    setActive(Shield, false);
}

} // namespace game
