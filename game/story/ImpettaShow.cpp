#include "game/story/ImpettaShow.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/ProgressKeys.h"

#include <algorithm>

namespace game {

namespace {

void setActive(const eng::Ref<eng::Object>& o, bool on)
{
    if (eng::Object* obj = o.get())
        obj->setActive(on);
}

bool isHero(const eng::Contact& c)
{
    return c.otherObject && c.otherObject->compareTag("Player");
}

} // namespace

void ImpettaShow::describe(eng::TypeBuilder<ImpettaShow>& t)
{
    t.field("Impetta", &ImpettaShow::Impetta).field("ImpettaNoCrystals", &ImpettaShow::ImpettaNoCrystals);
    t.field("coll", &ImpettaShow::coll);
}

void ImpettaShow::onStart()
{
    coll = object().getComponent<eng::BoxCollider>();
}

void ImpettaShow::onTriggerEnter(const eng::Contact& c)
{
    if (!isHero(c))
        return;
    const eng::ProgressStore& store = prefs();
    const bool allSix =
        std::all_of(keys::Crystal.begin(), keys::Crystal.end(), [&](IntKey k) { return get(store, k) == 1; });
    if (allSix) {
        setActive(Impetta, true);
        setActive(ImpettaNoCrystals, false);
        if (eng::BoxCollider* box = coll.get())
            box->setEnabled(false);
    } else {
        setActive(ImpettaNoCrystals, true);
        setActive(Impetta, false);
    }
}

void ImpettaShow::onTriggerExit(const eng::Contact& c)
{
    // Switching the zone off ends its contacts at once: that exit is not the hero walking away, and
    // switching back on for it would show the visitor again on every physics step.
    eng::BoxCollider* box = coll.get();
    if (!isHero(c) || !box || !box->enabled())
        return;
    box->setEnabled(true);
}

} // namespace game
