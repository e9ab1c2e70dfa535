#pragma once
// The ogre: patrols between two spots with a pause at each end, strikes and shoves the hero on
// contact, and dies when the hero comes down on it from the air. Its death is kept in the store,
// so a killed ogre never comes back, and it earns achievement 7.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class Body2D;
class CapsuleCollider;
class SpriteRenderer;
struct Prefab;
} // namespace eng

namespace game {

class AudioManager;
class Collision;
class ShowAchievement;

class OrCat : public eng::Component {
    EMBER_COMPONENT(OrCat)
public:
    eng::Ref<eng::Object> CoCat;  // the whole group, removed 2 s after the death
    eng::Ref<eng::Animator> anim; // "Walk", "Attack" booleans; "Attack", "Dead" triggers
    eng::Ref<eng::Body2D> Player; // refreshed on every contact with the hero
    eng::Ref<Collision> col;      // the hero's surroundings probe, refreshed with Player
    bool Dead = false;
    eng::Ref<eng::CapsuleCollider> cc; // solid; off while recovering and once dead
    eng::Asset<eng::Prefab> Explode;   // the strike effect made on the hero at each contact
    int side = 1;                      // walking direction, also the shove's
    eng::Ref<eng::SpriteRenderer> sr;
    float speed = 2; // units per second
    float starWaitTime = 0;
    eng::Ref<eng::Object> Spot1, Spot2, Spot3;
    eng::Ref<AudioManager> Sounds;
    eng::Ref<eng::Object> OgrCat; // hidden at creation when killed in an earlier run
    eng::Ref<ShowAchievement> Achievement;

    void onCreate() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerStay(const eng::Contact& c) override;

    eng::Routine Go();
    eng::Routine EnableColl();

    static void describe(eng::TypeBuilder<OrCat>& t);

    bool isStaying() const { return Stay; }

private:
    void patrol();
    void drift();
    void setWalk(bool on);

    bool Stay = false;
    float waitTime = 0;
    eng::Ref<eng::Object> SpotPosition;
    bool isWalking = false;
    // Which routine is running, so that one cut short by the room switching off runs again.
    bool pausing_ = false;
    bool recovering_ = false;
    bool removalScheduled_ = false;
};

// Plays the ogre's steps and strikes from its animation clips ("OrcWalk", "OrcAttack").
class OrcSound : public eng::Component {
    EMBER_COMPONENT(OrcSound)
public:
    eng::Ref<AudioManager> audio; // the first catalogue of the scene when unset

    void onStart() override;
    void Step();
    void Strike();

    static void describe(eng::TypeBuilder<OrcSound>& t);
};

} // namespace game
