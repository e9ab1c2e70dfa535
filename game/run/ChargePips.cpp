#include "game/run/ChargePips.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgressStore.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/Movement.h"
#include "game/run/RunRecord.h"
#include "game/run/RunSettings.h"

namespace game {

void ChargePips::describe(eng::TypeBuilder<ChargePips>& t)
{
    t.field("ShowPips", &ChargePips::ShowPips)
        .field("Pips", &ChargePips::Pips)
        .field("Levels", &ChargePips::Levels);
    t.field("lit", &ChargePips::lit).field("unlit", &ChargePips::unlit).field("move", &ChargePips::move);
}

void ChargePips::onCreate()
{
    ShowPips = chargePipsDefault(scene());
}

int ChargePips::litCount(float jumpForce) const
{
    int n = 0;
    // With the default levels, a force of 24 reaches 11, 17 and 23, so three pips light.
    for (int level : Levels)
        if (jumpForce >= float(level))
            ++n;
    return n;
}

void ChargePips::markAssisted()
{
    if (marked_)
        return;
    marked_ = true;
    if (prefs().getInt(keys::Assisted.name) != 1)
        prefs().setInt(keys::Assisted.name, 1);
}

void ChargePips::update()
{
    if (!move)
        move = object().getComponentInParent<Movement>();
    const Movement* m = move.get();
    // Playing with the aid on, not merely having it on in a paused game, marks the run.
    if (ShowPips && time().timeScale() > 0)
        markAssisted();
    const bool visible = ShowPips && m && m->Sit;
    const int on = m ? litCount(m->jumpForce) : 0;
    for (size_t i = 0; i < Pips.size(); ++i) {
        eng::SpriteRenderer* pip = Pips[i].get();
        if (!pip)
            continue;
        // Writes only on a difference; the sprite of a hidden pip is left alone until it shows
        // again.
        if (pip->enabled() != visible)
            pip->setEnabled(visible);
        const eng::Asset<eng::Sprite>& want = int(i) < on ? lit : unlit;
        if (visible && pip->sprite.get() != want.get())
            pip->sprite = want;
    }
}

} // namespace game
