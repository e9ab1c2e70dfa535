// The boss's ordinary attacks: the fan of three bullets, the burst of three, and the giant paw.
// Each completed attack raises the attack counter by one and clears its guard.
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "game/boss/BossHelpers.h"
#include "game/boss/CatHeroScript.h"
#include "game/enemies/Projectiles.h"

namespace game {

namespace {
constexpr int kLastStageThatFires = 9; // past it the rest cycle is due and a late attack holds fire
constexpr float kBurstGap = 0.2f;      // seconds between the shots of a burst
} // namespace

void CatHeroScript::makeBullet(const eng::Ref<eng::Object>& aim)
{
    // A beaten boss holds its fire, even in the middle of a burst.
    if (!bullet || dead)
        return;
    const eng::Vec3 here = object().position();
    eng::Object* shot = eng::instantiate(scene(), *bullet, here, eng::Quat(1, 0, 0, 0));
    // Aimed in the frame it is made, before its first frame takes the aim.
    if (shot)
        if (Shooting* flight = shot->getComponent<Shooting>())
            flight->GetBulletSpot(aim);
}

eng::Routine CatHeroScript::SuperFire()
{
    co_await eng::wait(1 - AggTimer);
    if (rest || dead || stage > kLastStageThatFires)
        co_return; // isSimpleAttack stays set until the rest ends
    fire(anim, "SimpleAttack1");
    makeBullet(BulletSpot0);
    makeBullet(BulletSpot1);
    makeBullet(BulletSpot2);
    play(sound, "CatShoot");
    isSimpleAttack = false;
    stage += 1;
}

eng::Routine CatHeroScript::Fire()
{
    co_await eng::wait(1 - AggTimer);
    if (rest || dead || stage > kLastStageThatFires)
        co_return;
    co_await eng::wait(1);
    fire(anim, "SimpleAttack2");
    makeBullet(BulletSpot1);
    play(sound, "CatShoot");
    co_await eng::wait(kBurstGap);
    makeBullet(BulletSpot1);
    play(sound, "CatShoot");
    co_await eng::wait(kBurstGap);
    makeBullet(BulletSpot1);
    play(sound, "CatShoot");
    isSimpleAttack = false;
    stage += 1;
}

eng::Routine CatHeroScript::PawAttack()
{
    fire(anim, "Paw");
    setActive(Paw, true);
    co_await eng::wait(1.2);
    fire(animPaw, "Attack");
    co_await eng::wait(0.5);
    // The sweep goes toward the hero; level with the paw counts as left.
    const eng::Object* paw = Paw.get();
    const eng::Object* hero = target.get();
    const char* side = paw && hero && paw->position().x < hero->position().x ? "Right" : "Left";
    fire(animPaw, side);
    co_await eng::wait(1);
    fire(anim, side);
    co_await eng::wait(2);
    setActive(Paw, false);
    isPawAttack = false;
    stage += 1;
}

} // namespace game
