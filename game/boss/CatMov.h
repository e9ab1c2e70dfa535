#pragma once
// The trigger inside the boss's lair. The hero's first entry shuts both exits and plays the lair's
// entrance; 15 s later the lair changes to its fight version, the boss wakes and the exits open.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class Collider;
} // namespace eng

namespace game {

class CatMov : public eng::Component {
    EMBER_COMPONENT(CatMov)
public:
    eng::Ref<eng::Collider> col;        // declared for the scene; nothing reads it
    eng::Ref<eng::Animator> anim;       // the entrance (trigger "Start")
    eng::Ref<eng::Animator> CameraAnim; // the camera's (trigger "Shake")
    eng::Ref<eng::Object> BossRoomV1;   // the lair as the hero first sees it
    eng::Ref<eng::Object> BossRoomV2;   // the lair during the fight
    eng::Ref<eng::Object> CatBoss;      // the boss, inactive until woken
    eng::Ref<eng::Object> CloseExit1;
    eng::Ref<eng::Object> CloseExit2;

    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine ChangeLocation();

    bool started() const { return Trigger; }

    static void describe(eng::TypeBuilder<CatMov>& t);

private:
    bool Trigger = false;
};

} // namespace game
