#pragma once
// Saving the hero's position, paid for by a rewarded advert. Before the first frame the hero is
// placed at the higher of the saved and the last known position (a position the store does not
// hold is where the scene put the hero, the run's start) and a stored cooldown resumes; every placement
// raises the room check; while the cooldown runs the save control stays off, and it comes on in the first
// frame after the cooldown in which the hero stands on safe ground and an advert is ready. Positions are
// world units; the cooldown is seconds of game time.
#include "engine/core/Describe.h"

namespace game {

class ADSmanager;
class Collision;

class SavePoint : public eng::Component {
    EMBER_COMPONENT(SavePoint)
public:
    // The save control's place under the canvas that holds the pause panel.
    static constexpr const char* kSaveButtonPath = "PausePanel/MainPanel/SavePosButton";

    eng::Ref<ADSmanager> ads;          // empty: taken from the children of this object's parent
    eng::Ref<eng::Object> Player;      // the hero
    eng::Ref<eng::Object> savePoint;   // the save marker, tagged "Bonfire"
    eng::Ref<eng::Object> SaveButton;  // empty: found under PauseCanvas at kSaveButtonPath
    eng::Ref<Collision> coll;          // the hero's probe, taken before the first frame
    float posX = 0, posY = 0;          // the saved position as read from the store
    float lastX = 0, lastY = 0;        // the last known position as read from the store
    float Timer = 0;                   // cooldown length, seconds
    float timeleft = 0;                // cooldown left; may run below 0 while waiting for the hero
    bool CountTime = false;            // the cooldown runs
    eng::Ref<eng::Object> PauseCanvas; // the canvas that holds the pause panel

    void onCreate() override;
    void onStart() override;
    void update() override;

    // Stores the hero's position (the rewarded advert's payment) and restarts the cooldown.
    void savePosition();
    // Moves the hero to the stored saved position.
    void SpawnPlayer();
    // Makes the save control usable exactly when every condition for a save holds now.
    void CheckPlayerIsGrounded();

    static void describe(eng::TypeBuilder<SavePoint>& t);

private:
    // The advert component, taken again when the reference went empty.
    ADSmanager* advert();
    // Hero on safe ground and an advert ready.
    bool canSave();
    void setSaveButton(bool interactable);

    eng::Vec2 start{0, 0}; // where the scene put the hero: the position when the store holds none
};

} // namespace game
