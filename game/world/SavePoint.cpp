/*
 * Places the hero from stored positions at scene start and runs the cooldown between saves.
 * onStart reads both positions and the time left, and update counts that time down until a save is
 * possible again. savePosition stores the hero's place, uses up the ready advert and starts the
 * next cooldown; SpawnPlayer later reads that place back. The timer state lives in CountTime and
 * timeleft, and canSave is the shared test for switching the control on.
 */
#include "game/world/SavePoint.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "game/ads/ADSmanager.h"
#include "game/player/Collision.h"
#include "game/player/Movement.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/ProgressKeys.h"
#include "game/world/StoredPosition.h"

namespace game {
namespace {

// The first advert component among the children of `self`'s parent (the scene's roots for a root
// object). A duplicate that a later load brought along destroys itself at once, so the one live
// instance stands in for it.
ADSmanager* takeAdvert(const eng::Object& self)
{
    const eng::Object* parent = self.parent();
    ADSmanager* found =
        parent ? parent->getComponentInChildren<ADSmanager>() : self.scene().findObjectOfType<ADSmanager>();
    ADSmanager* live = ADSmanager::instance.get();
    // With no live instance the search result stands, and it may be null.
    return live && found != live ? live : found;
}

// A position the store does not hold (a fresh install, a deleted store) is where the scene put the
// hero: the run's start.
eng::Vec2 storedOr(const eng::ProgressStore& store, FloatKey x, FloatKey y, eng::Vec2 start)
{
    // Both halves must exist: a single missing key would read 0 and pair a real coordinate with a
    // false one.
    if (!store.hasKey(x.name) || !store.hasKey(y.name))
        return start;
    return {get(store, x), get(store, y)};
}

// The hero was put somewhere new: the room check switches its room on (and the rooms around it).
void placeHero(eng::Object& hero, float x, float y)
{
    hero.setPosition({x, y, 0});
    CheckPlayerPos::CheckPos = true;
}

// Searches by tag only when the reference is empty and keeps the result in it, so later calls
// reuse the object.
eng::Object* orFindTagged(eng::Ref<eng::Object>& ref, eng::Scene& scene, const char* tag)
{
    if (!ref)
        ref = scene.findWithTag(tag);
    return ref.get();
}

} // namespace

void SavePoint::describe(eng::TypeBuilder<SavePoint>& t)
{
    t.field("ads", &SavePoint::ads)
        .field("Player", &SavePoint::Player)
        .field("savePoint", &SavePoint::savePoint);
    t.field("SaveButton", &SavePoint::SaveButton).field("coll", &SavePoint::coll);
    t.field("posX", &SavePoint::posX).field("posY", &SavePoint::posY);
    t.field("lastX", &SavePoint::lastX).field("lastY", &SavePoint::lastY);
    t.field("Timer", &SavePoint::Timer).field("timeleft", &SavePoint::timeleft);
    t.field("CountTime", &SavePoint::CountTime).field("PauseCanvas", &SavePoint::PauseCanvas);
    t.method("savePosition", &SavePoint::savePosition).method("SpawnPlayer", &SavePoint::SpawnPlayer);
    t.method("CheckPlayerIsGrounded", &SavePoint::CheckPlayerIsGrounded);
}

void SavePoint::onCreate()
{
    if (!SaveButton && PauseCanvas)
        SaveButton = PauseCanvas->find(kSaveButtonPath);
    if (!ads)
        ads = takeAdvert(object());
}

void SavePoint::onStart()
{
    eng::ProgressStore& store = prefs();
    eng::Object* hero = orFindTagged(Player, scene(), "Player");
    // Taken before placeHero moves the hero, since start is the fallback for both stored pairs
    // here and for SpawnPlayer later.
    if (hero)
        start = eng::Vec2(hero->position());
    const eng::Vec2 saved =
        checkedStoredPosition(scene(), storedOr(store, keys::posX, keys::posY, start), start, "posX/posY");
    posX = saved.x;
    posY = saved.y;
    if (eng::Object* marker = orFindTagged(savePoint, scene(), "Bonfire"))
        marker->setPosition({posX, posY, 0});
    const eng::Vec2 last = checkedStoredPosition(scene(), storedOr(store, keys::LastX, keys::LastY, start),
                                                 start, "LastX/LastY");
    lastX = last.x;
    lastY = last.y;
    timeleft = get(store, keys::TimeLeft);
    // With no cooldown stored, CountTime keeps its value and update does not start counting on
    // this account.
    if (timeleft > 0)
        CountTime = true;
    // By now the marker and the cooldown are set up. Without a hero, coll is not taken here, and
    // while it is empty canSave stays false.
    if (!hero) {
        eng::Log::error("SavePoint: no hero to place (no Player set and none tagged \"Player\")");
        return;
    }
    // The saved position wins a tie.
    if (posY < lastY)
        placeHero(*hero, lastX, lastY);
    else
        placeHero(*hero, posX, posY);
    coll = hero->getComponent<Collision>();
}

// The time keeps falling below 0 until canSave holds. With 0.01 s left and a 0.02 s frame it
// becomes -0.01; if the hero is in the air then, the test repeats each frame, and on success the
// time is put back to 0.
void SavePoint::update()
{
    if (!CountTime)
        return;
    timeleft -= time().deltaTime();
    if (timeleft < 0 && canSave()) {
        setSaveButton(true);
        CountTime = false;
        timeleft = 0;
    }
}

ADSmanager* SavePoint::advert()
{
    if (!ads)
        ads = takeAdvert(object());
    return ads.get();
}

// An empty probe or a missing advert counts as not ready, so the control is not switched on
// without them.
bool SavePoint::canSave()
{
    const Collision* probe = coll.get();
    const ADSmanager* a = advert();
    return probe && probe->onGround && !Movement::UnsavePlatform && a && a->ADSisReady;
}

void SavePoint::setSaveButton(bool interactable)
{
    if (eng::Object* b = SaveButton.get())
        if (auto* control = b->getComponent<eng::Selectable>())
            control->setInteractable(interactable);
}

// Unlike update, this can also switch the control off. It accepts a time of exactly 0, the value
// update leaves behind when a cooldown ends.
void SavePoint::CheckPlayerIsGrounded()
{
    advert();
    setSaveButton(timeleft <= 0 && canSave());
}

void SavePoint::savePosition()
{
    eng::ProgressStore& store = prefs();
    if (get(store, keys::Saved) != 1)
        set(store, keys::Saved, 1);
    // If either reference is empty, both are looked up again, replacing the one that was still
    // set.
    if (!Player || !savePoint) {
        Player = scene().findWithTag("Player");
        savePoint = scene().findWithTag("Bonfire");
    }
    if (eng::Object* hero = Player.get()) {
        const eng::Vec3 at = hero->position();
        set(store, keys::posX, at.x);
        set(store, keys::posY, at.y);
        if (eng::Object* marker = savePoint.get())
            marker->setPosition({at.x, at.y, 0});
    } else {
        eng::Log::error("SavePoint: no hero tagged \"Player\" to save");
    }
    // The control is looked up afresh under the tagged canvas, and this must come before
    // setSaveButton, which acts on whatever SaveButton holds. If the canvas is not found, the call
    // does nothing.
    PauseCanvas = scene().findWithTag("Canvas");
    SaveButton = PauseCanvas ? PauseCanvas->find(kSaveButtonPath) : nullptr;
    setSaveButton(false);
    // Clearing the flag makes canSave fail until something sets it again, so the end of the
    // cooldown alone does not bring the control back.
    if (ADSmanager* a = advert())
        a->ADSisReady = false;
    CountTime = true;
    timeleft = Timer;
}

// Uses only the saved pair; the last known position, which onStart may prefer when higher, plays
// no part.
void SavePoint::SpawnPlayer()
{
    eng::Object* hero = orFindTagged(Player, scene(), "Player");
    if (!hero)
        return;
    // With no saved position the hero goes back to where this scene load started it.
    const eng::Vec2 saved =
        checkedStoredPosition(scene(), storedOr(prefs(), keys::posX, keys::posY, start), start, "posX/posY");
    posX = saved.x;
    posY = saved.y;
    placeHero(*hero, posX, posY);
}

} // namespace game
