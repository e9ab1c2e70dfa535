#pragma once
// The lair's keeper, the final boss. It teleports (calm) or flies (aggressive) between its points,
// fires bullet fans, bursts and, once aggressive, its giant paw; after five attacks (ten when
// aggressive) it rests at its rest point, where the hero can hit it, behind a bubble shield for as
// long as one of its two crystals is intact. Five hits kill it: slow motion, achievements 9 and 10,
// and the power-up crystal 8 s later.
//
// The controller, the hits and the death live in CatHeroScript.cpp, the attacks in
// CatHeroAttacks.cpp, the rest cycle and the crystal checks in CatHeroShields.cpp.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"

#include <vector>

namespace eng {
class Animator;
class CapsuleCollider;
class ParticleSystem;
struct Prefab;
} // namespace eng

namespace game {

class AudioManager;
class HealthBar;
class ShowAchievement;
class TimeManager;

class CatHeroScript : public eng::Component {
    EMBER_COMPONENT(CatHeroScript)
public:
    static constexpr float kDeadDrift = 10;      // units per second toward deadPos once beaten
    static constexpr float kRestGlide = 6;       // units per second toward restSpot when aggressive
    static constexpr float kAggressiveSpeed = 4; // flight speed once both crystals are gone
    static constexpr float kHitCooldown = 0.5f;  // seconds with the hit zone off after a hit
    static constexpr float kCrystalDelay = 8;    // seconds from the death to the power-up crystal

    float speed = 0;        // flight speed between points in aggressive mode
    float starWaitTime = 2; // seconds between two actions
    eng::Ref<AudioManager> sound;
    std::vector<eng::Ref<eng::Object>> moveSpots;
    eng::Ref<eng::Object> restSpot;
    eng::Ref<eng::Object> deadPos;
    eng::Asset<eng::Prefab> bullet; // carries Shooting
    eng::Ref<eng::Animator> anim;
    int stage = 0;    // attacks since the end of the last rest
    int bossLife = 5; // hits left
    bool aggressiveMode = false;
    bool rest = false; // resting: the only time it can be hit
    bool hitted = false;
    bool Attack = true; // false from the start of MegaAttack to the end of the rest
    eng::Ref<eng::Object> target;
    eng::Ref<eng::Object> player_go;
    eng::Ref<game::TimeManager> TimeManager;
    eng::Ref<eng::Object> PowerUpCrystal;
    eng::Ref<eng::Object> Paw;
    eng::Ref<eng::Animator> animPaw;
    eng::Ref<eng::Object> Crystal1, Crystal2; // declared for the scene; nothing reads them
    bool Crystal1Disabled = false, Crystal2Disabled = false;
    eng::Ref<eng::ParticleSystem> Crystal1Particle, Crystal2Particle;
    eng::Ref<eng::Object> CrystalShield1, CrystalShield2;
    // The crystals may be destroyed. One flag for the whole program: it survives a reload of the world.
    static bool ShieldOff;
    eng::Ref<eng::Object> BulletSpot0, BulletSpot1, BulletSpot2;
    eng::Ref<eng::Object> Shield; // the bubble shield, tagged "Shield"
    eng::Ref<eng::Animator> ShieldAnim;
    eng::Ref<eng::Object> VisualCat;    // the visible body, turned to face the hero
    eng::Ref<eng::Object> LevelManager; // carries the run clock
    eng::Ref<ShowAchievement> Achievement;
    eng::Ref<HealthBar> HPbar;

    void onStart() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;

    // Called by the crystals when one breaks.
    void CheckCrystal1();
    void CheckCrystal2();

    void EnableCollider();
    eng::Routine EnableCollAfterHit();
    eng::Routine TransformCatHero();
    eng::Routine SpawnCrystal();
    eng::Routine SuperFire();
    eng::Routine Fire();
    eng::Routine PawAttack();
    eng::Routine MegaAttack();
    void CheckBothShields();
    eng::Routine DestroyShield();

    bool isDead() const { return dead; }
    float secondsToNextAction() const { return waitTime; }
    float windUpShortening() const { return AggTimer; }

    static void describe(eng::TypeBuilder<CatHeroScript>& t);

private:
    void drawRandomSpot();
    void drawRandomAttack();
    void faceTheHero();
    void aggressiveStep(float dt);
    void calmStep(float dt);
    void chooseAggressiveAction();
    // Starts SuperFire for draws 0..4 or Fire for 5..8 unless an attack of that kind runs or the
    // counter is at `skipStage` (where another action takes the turn).
    void startSimpleAttack(int skipStage);
    void holdAtRest();
    void die();
    void makeBullet(const eng::Ref<eng::Object>& aim);
    bool bothCrystalsGone() const { return Crystal1Disabled && Crystal2Disabled; }

    float waitTime = 0;
    eng::Ref<eng::CapsuleCollider> catCollider;
    int randomSpot = 0;
    int randomAttack = 0;
    bool justWait = false;
    bool dead = false;
    bool isPawAttack = false;
    bool isSimpleAttack = false;
    eng::Ref<eng::Animator> CrystalShieldAnim1, CrystalShieldAnim2;
    float AggTimer = 0;
    eng::Ref<eng::Object> Bars;
};

} // namespace game
