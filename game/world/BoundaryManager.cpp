/*
 * Switches a room's boundary object by the hero's position and announces the room on entry.
 * onStart() registers the room with the scene's shared RoomBoxes, update() only passes the frame
 * on to it, and step() tests the hero against the bounds cached by boxBounds(). onStart() has to
 * come before update(), which relies on rooms_ being set.
 */
#include "game/world/BoundaryManager.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TransformChanges.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/RoomBoxes.h"

namespace game {

void BoundaryManager::describe(eng::TypeBuilder<BoundaryManager>& t)
{
    t.field("managerBox", &BoundaryManager::managerBox);
    t.field("player", &BoundaryManager::player);
    t.field("boundary", &BoundaryManager::boundary);
    t.field("LevelNumber", &BoundaryManager::LevelNumber);
    t.field("LevelText", &BoundaryManager::LevelText);
    t.field("LevelTextPause", &BoundaryManager::LevelTextPause);
    t.readOnly<bool>("setLevel", [](const BoundaryManager& b) { return b.setLevel; });
}

void BoundaryManager::onStart()
{
    managerBox = object().getComponent<eng::BoxCollider>();
    player = scene().findWithTag("Player");
    rooms_ = &RoomBoxes::of(scene());
    rooms_->add(*this);
}

void BoundaryManager::onEnable()
{
    // rooms_ is still null if this runs before onStart(), which does the adding itself; later
    // enables undo the removal in onDisable().
    if (rooms_)
        rooms_->add(*this);
}

void BoundaryManager::onDisable()
{
    if (rooms_)
        rooms_->remove(*this);
}

void BoundaryManager::update()
{
    rooms_->tick();
}

const eng::Bounds& BoundaryManager::boxBounds(const eng::BoxCollider& box)
{
    // boundsOf_ starts as null, so the first call computes the bounds; after that a different box,
    // size or offset, or a move since the stored clock value, makes them stale.
    if (&box != boundsOf_ || box.size() != boundsSize_ || box.offset() != boundsOffset_ ||
        box.object().movedSince(boundsAt_)) {
        boundsOf_ = &box;
        boundsSize_ = box.size();
        boundsOffset_ = box.offset();
        boundsAt_ = scene().transformChanges().clock();
        bounds_ = box.bounds();
        boxChanged_ = true;
    }
    return bounds_;
}

bool BoundaryManager::step()
{
    const eng::BoxCollider* box = managerBox.get();
    const eng::Object* hero = player.get();
    eng::Object* room = boundary.get();
    if (!box || !hero || !room)
        return false;
    const eng::Bounds& b = boxBounds(*box);
    const eng::Vec3 p = hero->position();
    // Strict on all four sides, with z ignored: in a box from x 0 to x 20, a hero at exactly 20 is
    // outside.
    const bool inside = b.min.x < p.x && p.x < b.max.x && b.min.y < p.y && p.y < b.max.y;
    room->setActive(inside);
    if (!inside) {
        // Armed again by each step outside, so the next step inside counts as an entry.
        setLevel = true;
        return false;
    }
    if (setLevel) {
        // Entering the room runs the room check at once, so the room above is on while the hero is
        // here: its bottom ledges show at the top of the screen as soon as the room does.
        CheckPlayerPos::CheckPos = true;
        if (eng::Text* t = LevelText.get())
            t->text = LevelNumber;
        if (eng::Text* t = LevelTextPause.get())
            t->text = LevelNumber;
        setLevel = false;
    }
    return true;
}

} // namespace game
