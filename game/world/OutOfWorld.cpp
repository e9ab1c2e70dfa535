#include "game/world/OutOfWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body2D.h"
#include "game/player/Movement.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"
#include "game/world/RoomBoxes.h"
#include "game/world/StoredPosition.h"

#include <string>

namespace game {

void OutOfWorld::describe(eng::TypeBuilder<OutOfWorld>& t)
{
    t.field("graceSeconds", &OutOfWorld::graceSeconds);
    t.readOnly<float>("outside", [](const OutOfWorld& c) { return c.outside; });
}

void OutOfWorld::onStart()
{
    hero = scene().findWithTag("Player");
    if (LevelManager* m = object().getComponent<LevelManager>())
        manager = m;
    rooms = &RoomBoxes::of(scene());
}

void OutOfWorld::update()
{
    eng::Object* h = hero.get();
    if (!h || !rooms || rooms->roomCount() == 0)
        return;
    if (!placed) {
        // The first frame: the save point has placed the hero by now.
        placed = true;
        placedAt = eng::Vec2(h->position());
    }
    const Movement* move = h->getComponent<Movement>();
    const LevelManager* level = manager.get();
    if (rooms->heroInsideARoom() || (move && (move->isDead() || move->PowerUp)) ||
        (level && level->isEnding())) {
        outside = 0;
        return;
    }
    outside += time().deltaTime();
    if (outside >= graceSeconds) {
        outside = 0;
        bringBack(*h);
    }
}

eng::Vec2 OutOfWorld::comeBackPoint()
{
    // The rule of the reset after a death: the respawn point, unless the save point is as high.
    const eng::Vec2 respawn{kRespawnX, kRespawnY};
    const eng::Vec2 saved{get(prefs(), keys::posX), get(prefs(), keys::posY)};
    const bool useSave = get(prefs(), keys::Saved) == 1 && saved.y >= respawn.y;
    const eng::Vec2 at = useSave ? checkedStoredPosition(scene(), saved, respawn, "posX/posY") : respawn;
    return checkedStoredPosition(scene(), at, placedAt, "of the respawn point");
}

void OutOfWorld::bringBack(eng::Object& h)
{
    const eng::Vec3 was = h.position();
    const eng::Vec2 at = comeBackPoint();
    eng::Log::info("the hero left the world at (" + std::to_string(was.x) + ", " + std::to_string(was.y) +
                   "); back at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    h.setPosition(eng::Vec3(at.x, at.y, 0));
    if (auto* body = h.getComponent<eng::Body2D>())
        body->setVelocity({0, 0});
    // The fall is counted here, not again by a hard landing at the point.
    if (auto* move = h.getComponent<Movement>())
        move->endFlight();
    set(prefs(), keys::Fail, get(prefs(), keys::Fail) + 1);
}

} // namespace game
