#pragma once
// Props that crack a moment after the hero lands on them: a branch, the robot hand, the lever arm
// that holds the companion's cage. Each landing fires the landing clip and starts its own 2.2 s
// count; the prop breaks only if the hero is on it when a count ends.
#include "engine/anim/Animator.h"
#include "engine/core/Describe.h"

namespace game {

class AudioManager;
class ShowAchievement;

class BrokenTreeTrigger : public eng::Component {
    EMBER_COMPONENT(BrokenTreeTrigger)
public:
    eng::Ref<eng::Animator> anim;
    bool OnTree = false; // the hero is on it

    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    eng::Routine BreakTheTree();

    static void describe(eng::TypeBuilder<BrokenTreeTrigger>& t);
};

class BreakRobotHand : public eng::Component {
    EMBER_COMPONENT(BreakRobotHand)
public:
    eng::Ref<eng::Animator> anim;
    bool OnHand = false;           // the hero is on it
    eng::Ref<AudioManager> Sounds; // empty: the scene's first

    void onStart() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    eng::Routine BreakTheHand();
    // Called by the breaking clip.
    void BreakRobotHandStart();
    void BreakRobotHandEnd();

    static void describe(eng::TypeBuilder<BreakRobotHand>& t);
};

class BrokenLevelArm : public eng::Component {
    EMBER_COMPONENT(BrokenLevelArm)
public:
    eng::Ref<eng::Animator> anim;
    bool OnArm = false;                    // the hero is on it
    eng::Ref<AudioManager> sound;          // empty: the scene's first
    eng::Ref<ShowAchievement> Achievement; // empty: the scene's first

    void onStart() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    eng::Routine BreakTheArm();

    static void describe(eng::TypeBuilder<BrokenLevelArm>& t);
};

} // namespace game
