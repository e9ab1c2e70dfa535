/*
 * Breaks a boss crystal when the hero touches it while the shields are down. The trigger handler
 * starts DestroyCrystal, which marks the crystal as disabled on the boss, lets the boss check
 * both, and half a second later checks again and switches this object off.
 */
#include "game/boss/BossCrystalCharge.h"

#include "engine/core/Log.h"
#include "game/boss/BossHelpers.h"
#include "game/boss/CatHeroScript.h"

namespace game {

void BossCrystalCharge::describe(eng::TypeBuilder<BossCrystalCharge>& t)
{
    t.field("anim", &BossCrystalCharge::anim)
        .field("CrystalNumber", &BossCrystalCharge::CrystalNumber)
        .field("ShieldAnim", &BossCrystalCharge::ShieldAnim)
        .field("CatHero", &BossCrystalCharge::CatHero);
    t.method("DestroyCrystal", &BossCrystalCharge::DestroyCrystal);
}

void BossCrystalCharge::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player" || !CatHeroScript::ShieldOff)
        return;
    fire(anim, "Destroy");
    startRoutine(DestroyCrystal());
}

eng::Routine BossCrystalCharge::DestroyCrystal()
{
    if (CatHeroScript* boss = CatHero.get()) {
        // Any other number marks neither crystal, yet the shield animation and the switch-off
        // below still follow.
        if (CrystalNumber == 1)
            boss->Crystal1Disabled = true;
        else if (CrystalNumber == 2)
            boss->Crystal2Disabled = true;
        else
            eng::Log::warning("BossCrystalCharge: CrystalNumber " + std::to_string(CrystalNumber) +
                              " is neither 1 nor 2");
        boss->CheckCrystal1();
        boss->CheckCrystal2();
    }
    fire(ShieldAnim, "ShieldOff");
    co_await eng::wait(0.5);
    // Fetched again because the boss may have gone during the wait, which would leave the earlier
    // pointer dangling.
    if (CatHeroScript* boss = CatHero.get()) {
        boss->CheckCrystal1();
        boss->CheckCrystal2();
    }
    object().setActive(false);
}

} // namespace game
