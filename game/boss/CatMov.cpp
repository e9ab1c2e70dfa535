/*
 * Runs the one-time entrance to the fight: the hero's contact starts a coroutine, which swaps the
 * room objects after two timed waits. Each reference is looked up at the moment of use, so an
 * unset one skips just its own step.
 */
#include "game/boss/CatMov.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace game {
namespace {

void setActive(const eng::Ref<eng::Object>& o, bool on)
{
    if (eng::Object* obj = o.get())
        obj->setActive(on);
}

} // namespace

void CatMov::describe(eng::TypeBuilder<CatMov>& t)
{
    t.field("col", &CatMov::col).field("anim", &CatMov::anim).field("CameraAnim", &CatMov::CameraAnim);
    t.readOnly<bool>("Trigger", [](const CatMov& c) { return c.Trigger; });
    t.field("BossRoomV1", &CatMov::BossRoomV1).field("BossRoomV2", &CatMov::BossRoomV2);
    t.field("CatBoss", &CatMov::CatBoss);
    t.field("CloseExit1", &CatMov::CloseExit1).field("CloseExit2", &CatMov::CloseExit2);
    t.method("ChangeLocation", &CatMov::ChangeLocation);
}

void CatMov::onTriggerEnter(const eng::Contact& c)
{
    if (Trigger || !c.otherObject || c.otherObject->tag() != "Player")
        return;
    // Set before anything starts, so a later contact returns early and cannot launch a second
    // ChangeLocation.
    Trigger = true;
    if (eng::Animator* a = anim.get())
        a->setTrigger("Start");
    setActive(CloseExit1, true);
    setActive(CloseExit2, true);
    // ChangeLocation ends at 12.5 + 2.5 = 15 s, so the removal at 18 s leaves it 3 s to spare;
    // lengthen its waits and this delay has to grow too.
    scene().destroy(&object(), 18.0f);
    startRoutine(ChangeLocation());
}

eng::Routine CatMov::ChangeLocation()
{
    co_await eng::wait(12.5);
    if (eng::Animator* cam = CameraAnim.get())
        cam->setTrigger("Shake");
    co_await eng::wait(2.5);
    setActive(BossRoomV1, false);
    setActive(BossRoomV2, true);
    setActive(CatBoss, true);
    setActive(CloseExit1, false);
    setActive(CloseExit2, false);
}

} // namespace game
