// The boss's controller: its moves between points, the teleport cycle of calm mode, the hits it
// takes while resting and its death.
#include "game/boss/CatHeroScript.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/audio/SoundCatalogue.h"
#include "game/boss/BossHelpers.h"
#include "game/enemies/MoveTowards.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/player/HealthBar.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimeManager.h"
#include "game/world/TimerCountdown.h"

namespace game {

// One value for the whole program, not one per boss: BossCrystalCharge reads it without needing
// its boss reference. It outlives the scene, hence the reset registered below.
bool CatHeroScript::ShieldOff = false;

namespace {
const bool kFlagsRegistered = eng::StaticState::add([] { CatHeroScript::ShieldOff = false; });
} // namespace

void CatHeroScript::describe(eng::TypeBuilder<CatHeroScript>& t)
{
    (void)kFlagsRegistered;
    t.field("speed", &CatHeroScript::speed)
        .field("starWaitTime", &CatHeroScript::starWaitTime)
        .field("sound", &CatHeroScript::sound)
        .field("moveSpots", &CatHeroScript::moveSpots)
        .field("restSpot", &CatHeroScript::restSpot)
        .field("deadPos", &CatHeroScript::deadPos)
        .field("bullet", &CatHeroScript::bullet)
        .field("anim", &CatHeroScript::anim)
        .field("stage", &CatHeroScript::stage)
        .field("bossLife", &CatHeroScript::bossLife)
        .field("aggressiveMode", &CatHeroScript::aggressiveMode)
        .field("rest", &CatHeroScript::rest)
        .field("hitted", &CatHeroScript::hitted)
        .field("Attack", &CatHeroScript::Attack)
        .field("target", &CatHeroScript::target)
        .field("player_go", &CatHeroScript::player_go)
        .field("TimeManager", &CatHeroScript::TimeManager)
        .field("PowerUpCrystal", &CatHeroScript::PowerUpCrystal)
        .field("Paw", &CatHeroScript::Paw)
        .field("animPaw", &CatHeroScript::animPaw)
        .field("Crystal1", &CatHeroScript::Crystal1)
        .field("Crystal2", &CatHeroScript::Crystal2)
        .field("Crystal1Disabled", &CatHeroScript::Crystal1Disabled)
        .field("Crystal2Disabled", &CatHeroScript::Crystal2Disabled)
        .field("Crystal1Particle", &CatHeroScript::Crystal1Particle)
        .field("Crystal2Particle", &CatHeroScript::Crystal2Particle)
        .field("CrystalShield1", &CatHeroScript::CrystalShield1)
        .field("CrystalShield2", &CatHeroScript::CrystalShield2)
        .field("BulletSpot0", &CatHeroScript::BulletSpot0)
        .field("BulletSpot1", &CatHeroScript::BulletSpot1)
        .field("BulletSpot2", &CatHeroScript::BulletSpot2)
        .field("Shield", &CatHeroScript::Shield)
        .field("ShieldAnim", &CatHeroScript::ShieldAnim)
        .field("VisualCat", &CatHeroScript::VisualCat)
        .field("LevelManager", &CatHeroScript::LevelManager)
        .field("Achievement", &CatHeroScript::Achievement)
        .field("HPbar", &CatHeroScript::HPbar);
    // Run-time state is exposed through getters, so it can be read by name but not written that
    // way.
    t.readOnly<float>("waitTime", [](const CatHeroScript& c) { return c.waitTime; });
    t.readOnly<int>("randomSpot", [](const CatHeroScript& c) { return c.randomSpot; });
    t.readOnly<int>("randomAttack", [](const CatHeroScript& c) { return c.randomAttack; });
    t.readOnly<bool>("justWait", [](const CatHeroScript& c) { return c.justWait; });
    t.readOnly<bool>("dead", [](const CatHeroScript& c) { return c.dead; });
    t.readOnly<bool>("isPawAttack", [](const CatHeroScript& c) { return c.isPawAttack; });
    t.readOnly<bool>("isSimpleAttack", [](const CatHeroScript& c) { return c.isSimpleAttack; });
    t.readOnly<float>("AggTimer", [](const CatHeroScript& c) { return c.AggTimer; });
    t.readOnly<bool>("ShieldOff", [](const CatHeroScript&) { return CatHeroScript::ShieldOff; });
    t.method("CheckCrystal1", &CatHeroScript::CheckCrystal1)
        .method("CheckCrystal2", &CatHeroScript::CheckCrystal2);
    t.method("EnableCollider", &CatHeroScript::EnableCollider);
    t.method("CheckBothShields", &CatHeroScript::CheckBothShields);
}

void CatHeroScript::drawRandomSpot()
{
    // The upper end is excluded, so with 4 spots the draw is 0 to 3, a valid index. An empty list
    // has no valid index, which is why the code that indexes moveSpots tests for emptiness first.
    randomSpot = random().range(0, int(moveSpots.size()));
}

void CatHeroScript::drawRandomAttack()
{
    // Gives 0 to 8. startSimpleAttack takes 0 to 4 as SuperFire and 5 to 8 as Fire, so five values
    // stand against four.
    randomAttack = random().range(0, 9);
}

void CatHeroScript::onStart()
{
    waitTime = starWaitTime;
    drawRandomSpot();
    player_go = scene().findWithTag("Player");
    catCollider = object().getComponent<eng::CapsuleCollider>();
    // A set Paw replaces the animPaw given in the scene data.
    if (eng::Object* paw = Paw.get())
        animPaw = paw->getComponentInChildren<eng::Animator>(true);
    if (game::HealthBar* bar = HPbar.get(); bar && bar->object().parent()) {
        Bars = bar->object().parent();
        Bars->setActive(true);
    }
    if (eng::Object* s = CrystalShield1.get())
        CrystalShieldAnim1 = s->getComponentInChildren<eng::Animator>(true);
    if (eng::Object* s = CrystalShield2.get())
        CrystalShieldAnim2 = s->getComponentInChildren<eng::Animator>(true);
    stopParticles(Crystal1Particle);
    stopParticles(Crystal2Particle);
    if (game::HealthBar* bar = HPbar.get())
        bar->MaxHealth(bossLife);
    // The hit zone opens only while the boss rests.
    if (eng::CapsuleCollider* zone = catCollider.get())
        zone->setEnabled(false);
}

void CatHeroScript::update()
{
    const float dt = time().deltaTime();
    // A beaten boss only drifts to deadPos; returning here keeps it from turning, choosing attacks
    // or opening its hit zone.
    if (dead) {
        if (eng::Object* to = deadPos.get())
            moveTowards(object(), to->position(), kDeadDrift * dt);
        return;
    }
    // Overwritten every frame with the player found in onStart, so a target from the scene data
    // lasts only until the first living update.
    target = player_go;
    faceTheHero();
    if (aggressiveMode)
        aggressiveStep(dt);
    else
        calmStep(dt);
}

void CatHeroScript::faceTheHero()
{
    eng::Object* body = VisualCat.get();
    if (!body)
        return;
    const eng::Object* hero = target.get();
    // Strictly left: a hero at the same x, a missing hero or a rest all leave the body unturned.
    const bool heroOnTheLeft = hero && hero->position().x < object().position().x;
    // Half a turn about the vertical axis shows the body mirrored, facing left.
    body->setLocalRotation(heroOnTheLeft && !rest ? eng::Quat(0, 0, 1, 0) : eng::Quat(1, 0, 0, 0));
}

// Pins the boss to the rest spot in x and y but keeps its own z. It also opens the hit zone every
// frame unless a hit was just taken, so the zone reopens by itself once EnableCollAfterHit clears
// `hitted` during a rest.
void CatHeroScript::holdAtRest()
{
    if (eng::Object* spot = restSpot.get()) {
        const eng::Vec3 p = spot->position();
        object().setPosition({p.x, p.y, object().position().z});
    }
    if (!hitted)
        switchOn(catCollider, true);
}

// While Attack is set, the boss glides to the drawn spot, pauses there and then picks an action.
// With Attack cleared it glides to the rest spot instead, and once `rest` is set holdAtRest fixes
// it there.
void CatHeroScript::aggressiveStep(float dt)
{
    if (Attack) {
        if (!moveSpots.empty())
            if (eng::Object* spot = moveSpots[size_t(randomSpot)].get()) {
                moveTowards(object(), spot->position(), speed * dt);
                if (arrived(object(), spot->position()) && !rest) {
                    // The pause counts down only at the spot and outside a rest, so travel time
                    // comes on top of it.
                    if (waitTime > 0)
                        waitTime -= dt;
                    else
                        chooseAggressiveAction();
                }
            }
        if (rest) {
            if (eng::Object* spot = restSpot.get())
                moveTowards(object(), spot->position(), kRestGlide * dt);
            if (!hitted)
                switchOn(catCollider, true);
        }
        return;
    }
    if (eng::Object* spot = restSpot.get())
        moveTowards(object(), spot->position(), kRestGlide * dt);
    if (rest)
        holdAtRest();
}

void CatHeroScript::chooseAggressiveAction()
{
    drawRandomSpot();
    waitTime = starWaitTime;
    drawRandomAttack();
    startSimpleAttack(4);
    // Stage 4 belongs to the paw, which is why the simple attack skips it. The paw's waits add up
    // to 1.2 + 0.5 + 1 + 2 = 4.7 s and the stage rises only at the end, so without the guard a
    // shorter pause would start a second paw on top of the first.
    if (stage == 4 && !isPawAttack) {
        isPawAttack = true;
        startRoutine(PawAttack());
    }
    if (stage == 10) {
        startRoutine(MegaAttack());
        // Sends aggressiveStep down its other branch from the next frame, so this method is not
        // reached again and MegaAttack is not started twice while Attack stays false.
        Attack = false;
    }
}

// Allows one simple attack at a time: the flag is set here and cleared when the attack routine
// completes. `skipStage` is the stage reserved for a bigger move, 4 for the paw in aggressive mode
// and 5 for MegaAttack in calm mode. Callers draw randomAttack first.
void CatHeroScript::startSimpleAttack(int skipStage)
{
    if (isSimpleAttack || stage == skipStage)
        return;
    isSimpleAttack = true;
    if (randomAttack <= 4)
        startRoutine(SuperFire());
    else
        startRoutine(Fire());
}

// waitTime keeps falling in every frame that starts no teleport, even while one is running, so
// `justWait` is what prevents an overlap. TransformCatHero clears it and refills waitTime after
// its last wait, 1.5 + 1.5 + 2 = 5 s after the start, or 9 s during a rest.
void CatHeroScript::calmStep(float dt)
{
    if (waitTime <= 0 && !justWait && !rest && Attack) {
        startRoutine(TransformCatHero());
        justWait = true;
    } else {
        waitTime -= dt;
    }
    if (rest)
        holdAtRest();
}

eng::Routine CatHeroScript::TransformCatHero()
{
    fire(anim, "Teleport");
    play(sound, "CatTeleport");
    co_await eng::wait(1.5);

    // Read after the wait, because an attack still running may have raised the stage meanwhile. In
    // calm mode stage 5 leads to the rest spot, where MegaAttack is due; stage 3, for example,
    // draws a random spot instead.
    const bool toRest = (stage == 5 && !aggressiveMode) || (stage == 10 && aggressiveMode);
    eng::Object* destination = restSpot.get();
    if (!toRest) {
        drawRandomSpot();
        destination = moveSpots.empty() ? nullptr : moveSpots[size_t(randomSpot)].get();
    }
    if (destination) {
        const eng::Vec3 p = destination->position();
        // Only x and y come from the spot, so the boss stays at its own depth.
        object().setPosition({p.x, p.y, object().position().z});
    }
    co_await eng::wait(1.5);

    fire(anim, "Teleport2");
    play(sound, "CatTeleport");
    waitTime = starWaitTime;
    drawRandomAttack();
    startSimpleAttack(5);
    // Tested anew after the second wait, since the stage may have changed since the destination
    // was chosen. Clearing Attack also keeps calmStep from starting further teleports until it is
    // set again.
    if (stage == 5 && !rest && !aggressiveMode && Attack) {
        Attack = false;
        startRoutine(MegaAttack());
    }
    // The length is fixed when the wait begins: a rest that starts later does not stretch 2 s to
    // 6.
    co_await eng::wait(rest ? 6 : 2);
    justWait = false;
    waitTime = starWaitTime;
}

void CatHeroScript::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player")
        return;
    fire(anim, "Hitted");
    bossLife -= 1;
    if (game::HealthBar* bar = HPbar.get())
        bar->SetHealth(bossLife);
    // Has to be set before EnableCollider, which returns at once without it. It also stops the
    // rest steps from reopening the zone in the next frame, so one touch costs one life.
    hitted = true;
    switchOn(catCollider, false);
    EnableCollider();
    // The test of `dead` lets the death steps run once, even if another touch arrives with
    // bossLife already at 0 or below.
    if (bossLife <= 0 && !dead)
        die();
}

void CatHeroScript::EnableCollider()
{
    if (!hitted)
        return;
    switchOn(catCollider, false);
    startRoutine(EnableCollAfterHit());
}

// Only clears the flag and leaves the collider alone: during a rest the next update opens the
// zone, while after a rest has ended it stays closed.
eng::Routine CatHeroScript::EnableCollAfterHit()
{
    co_await eng::wait(kHitCooldown);
    hitted = false;
}

void CatHeroScript::die()
{
    fire(anim, "Dead");
    switchOn(catCollider, false);
    // Routines already running are not stopped here; update, makeBullet, SuperFire and Fire read
    // this flag instead.
    dead = true;
    play(sound, "CatDeath");
    if (AudioManager* s = sound.get())
        s->StopMusic("Boss");
    if (game::TimeManager* clock = TimeManager.get())
        clock->DOSlowmotion();
    startRoutine(SpawnCrystal());
    earnAchievement(scene(), 9, Achievement.get());
    // A missing manager or countdown skips just this step; the rest of the death has already been
    // started.
    if (eng::Object* manager = LevelManager.get())
        if (TimerCountdown* timer = manager->getComponent<TimerCountdown>())
            timer->LevelCompleted = true;
}

eng::Routine CatHeroScript::SpawnCrystal()
{
    // The save count is read after this delay, so a save made in the meantime still counts against
    // the achievement.
    co_await eng::wait(kCrystalDelay);
    // A run without a single save of the position earns achievement 10.
    if (get(prefs(), keys::Saved) == 0)
        earnAchievement(scene(), 10, Achievement.get());
    if (eng::Object* crystal = PowerUpCrystal.get())
        crystal->setActive(true);
}

} // namespace game
