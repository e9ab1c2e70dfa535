/*
 * Turns the hero's contact into the opening of the boss's rooms, in two stages. onTriggerEnter
 * reads the stored crystal flags, marks the run clock and triggers the opening animation, but
 * nothing slides until StartMoving sets movRooms. From then on update moves the block a step each
 * frame, and on arrival clears movRooms and the camera shake together.
 */
#include "game/boss/OpenBossRoom.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/audio/SoundCatalogue.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimerCountdown.h"

#include <algorithm>

namespace game {

void OpenBossRoom::describe(eng::TypeBuilder<OpenBossRoom>& t)
{
    t.field("anim", &OpenBossRoom::anim).field("CamAnim", &OpenBossRoom::CamAnim);
    t.field("audio", &OpenBossRoom::audio).field("PWCrystal", &OpenBossRoom::PWCrystal);
    t.field("Rooms", &OpenBossRoom::Rooms).field("speed", &OpenBossRoom::speed);
    t.readOnly<bool>("movRooms", [](const OpenBossRoom& c) { return c.movRooms; });
    t.readOnly<bool>("began", [](const OpenBossRoom& c) { return c.began; });
    t.field("AllCrystals", &OpenBossRoom::AllCrystals).field("Timer", &OpenBossRoom::Timer);
    t.method("Explode", &OpenBossRoom::Explode).method("StartMoving", &OpenBossRoom::StartMoving);
}

void OpenBossRoom::onStart()
{
    anim = object().getComponent<eng::Animator>();
}

// Sets AllCrystals only if each key in keys::Crystal holds 1; the first other value ends the check
// and leaves the flag as it was.
void OpenBossRoom::Count()
{
    for (IntKey k : keys::Crystal)
        if (get(prefs(), k) != 1)
            return;
    AllCrystals = true;
}

void OpenBossRoom::onTriggerEnter(const eng::Contact& c)
{
    if (!c.otherObject || c.otherObject->tag() != "Player")
        return;
    Count();
    // Comes before the crystal test, so the clock is marked even when crystals are missing.
    if (TimerCountdown* clock = Timer.get())
        clock->LevelCompleted = true;
    if (!AllCrystals || began)
        return;
    if (eng::Object* crystal = PWCrystal.get()) {
        // The collider goes off at once, while the object stays 3 s longer for the shattering to
        // play.
        if (auto* box = crystal->getComponent<eng::BoxCollider>())
            box->setEnabled(false);
        if (auto* a = crystal->getComponentInChildren<eng::Animator>())
            a->setTrigger("Destroy");
        if (auto* p = crystal->getComponentInChildren<eng::ParticleSystem>())
            p->stop();
        scene().destroy(crystal, 3.0f);
    }
    if (eng::Animator* a = anim.get())
        a->setTrigger("Start");
    // Set only once the opening has started, so a visit with crystals missing leaves a later one
    // free to open the rooms.
    began = true;
}

void OpenBossRoom::Explode()
{
    if (AudioManager* a = audio.get())
        a->Play("Explode");
}

void OpenBossRoom::StartMoving()
{
    movRooms = true;
    if (eng::Animator* cam = CamAnim.get())
        cam->setBool("LongShake", true);
}

void OpenBossRoom::update()
{
    eng::Object* block = Rooms.get();
    if (!movRooms || !block)
        return;
    // Towards (0, its own height): the block slides sideways and stops exactly at x = 0.
    const eng::Vec3 p = block->position();
    const float step = float(speed) * time().deltaTime();
    // The clamp keeps a long frame from overshooting: from p.x = -0.25 with a step of 0.5, min(0,
    // 0.25) gives exactly 0, which the test below relies on.
    const float x = p.x < 0 ? std::min(0.0f, p.x + step) : std::max(0.0f, p.x - step);
    block->setPosition(eng::Vec3(x, p.y, p.z));
    if (x >= 0) {
        movRooms = false;
        if (eng::Animator* cam = CamAnim.get())
            cam->setBool("LongShake", false);
    }
}

} // namespace game
