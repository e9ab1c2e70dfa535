#pragma once
// The slimes: a stationary slime that opens a suction zone every 10 s for 4 s and drags the hero
// sideways while it is caught, and the stomp zone on top that kills it. Killing both numbered
// slimes, in any order and in any runs, earns achievement 4.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class Body2D;
class BoxCollider;
class ParticleSystem;
class SoundClip;
class SoundSource;
} // namespace eng

namespace game {

class ShowAchievement;

// The stomp zone: the hero entering it kills the slime.
class DeadCollider : public eng::Component {
    EMBER_COMPONENT(DeadCollider)
public:
    eng::Ref<eng::Animator> anim; // trigger "Dead"
    bool Dead = false;
    int num = 1; // the slime's number in its key "SlimeDead<num>"
    eng::Ref<ShowAchievement> Achievement;

    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<DeadCollider>& t);
};

class SlimeAttack : public eng::Component {
    EMBER_COMPONENT(SlimeAttack)
public:
    eng::Ref<eng::BoxCollider> SwallowCol; // the suction zone, on only during an attack
    eng::Ref<eng::Animator> animSlime;     // "Attack" boolean, "StartAttack" trigger
    int Force = 20;                        // sideways pull per physics step; the sign is the side
    eng::Ref<eng::ParticleSystem> SwallowDust;
    eng::Ref<DeadCollider> Dead;
    eng::Asset<eng::SoundClip> SlimeSwallowClip;
    eng::Ref<eng::SoundSource> SlimeSwallowSource;

    void onStart() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerStay(const eng::Contact& c) override;

    eng::Routine StopAttack();

    static void describe(eng::TypeBuilder<SlimeAttack>& t);

    bool isAttacking() const { return attacking_; }

private:
    bool isDead() const;
    void setDust(bool on);
    void stopSound();

    eng::Ref<eng::Body2D> Player;
    float fireRate = 10;
    double nextFire = 0;
    bool attacking_ = false; // StopAttack is running: run it again if a room switch cut it
    double attackEnds_ = 0;  // game-clock time at which the running attack ends
};

} // namespace game
