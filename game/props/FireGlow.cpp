/*
 * Draws a random opacity for a glow sprite and a random light intensity on each frame, and
 * schedules burst effects for removal.
 */
#include "game/props/FireGlow.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void FireGlowScipt::onStart()
{
    rend = object().getComponent<eng::SpriteRenderer>();
}

void FireGlowScipt::update()
{
    eng::SpriteRenderer* r = rend.get();
    if (!r)
        return;
    colInt = random().range(minColInt, maxColInt);
    // The colour is read first so that only the opacity changes.
    c = r->materialColor;
    c.a = colInt;
    r->materialColor = c;
}

void PointLightScript::onStart()
{
    fireLight = this;
}

void PointLightScript::update()
{
    lightInt = random().range(minInt, maxInt);
}

void Explodion::onStart()
{
    scene().destroy(&object(), 1.5f);
}

} // namespace game
