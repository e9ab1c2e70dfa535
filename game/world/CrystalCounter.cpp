/*
 * Rebuilds a class-wide total from the crystal keys that hold 1, then keeps the text field equal
 * to it.
 */
#include "game/world/CrystalCounter.h"

#include "engine/core/StaticState.h"
#include "engine/ui/Text.h"
#include "game/world/ProgressKeys.h"

#include <cstdio>

namespace game {

int CrystalCounter::CrystalQuanity = 0;
namespace {
const bool kFlagsRegistered = eng::StaticState::add([] { CrystalCounter::CrystalQuanity = 0; });
} // namespace

void CrystalCounter::describe(eng::TypeBuilder<CrystalCounter>& t)
{
    t.property<int>(
        "CrystalQuanity", [](const CrystalCounter&) { return CrystalQuanity; },
        [](CrystalCounter&, int v) { CrystalQuanity = v; });
    t.field("showText", &CrystalCounter::showText).field("deleteCrystals", &CrystalCounter::deleteCrystals);
}

void CrystalCounter::onCreate()
{
    // Zeroed first because the total is shared: with three crystals taken, a second counter would
    // otherwise count on from 3 to 6.
    CrystalQuanity = 0;
    for (IntKey k : keys::Crystal)
        if (get(prefs(), k) == 1)
            ++CrystalQuanity;
}

void CrystalCounter::update()
{
    if (eng::Text* text = showText.get()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", CrystalQuanity);
        if (text->text != buf)
            text->text.assign(buf);
    }
    // Only the stored keys are cleared here; the total on screen stays as it is.
    if (deleteCrystals)
        for (IntKey k : keys::Crystal)
            set(prefs(), k, 0);
}

} // namespace game
