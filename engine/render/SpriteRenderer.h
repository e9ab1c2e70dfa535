#pragma once
// Draws a sprite at its object's transform (pivot at the object's position), mirrored on request,
// tinted by `color` times the renderer's own material colour, in the order of its sorting layer,
// order in layer and depth (z). Positions are snapped to whole screen pixels when drawn.
//
// Data: "sprite" (asset path, e.g. "hero/stand_0"), "flipX", "flipY", "color", "sortingLayer"
// (a name from settings/render.json), "orderInLayer", "materialColor".
#include "engine/core/Describe.h"
#include "engine/render/LayeredDrawable.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer : public LayeredDrawable {
    EMBER_COMPONENT(SpriteRenderer)
public:
    Asset<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;
    Color color{1, 1, 1, 1};
    int orderInLayer = 0;
    // The renderer's own material colour (a flickering light writes its alpha).
    Color materialColor{1, 1, 1, 1};

    // The colour the sprite is drawn with: tint times material colour.
    Color finalColor() const;
    // The picture's world-space corners (bottom-left, bottom-right, top-right, top-left), unsnapped.
    // False without a sprite.
    bool worldCorners(Vec2 (&out)[4]) const;

    bool drawOrder(const SortingLayers& layers, DrawOrder& out) override;
    void draw(SpriteBatch& batch, const CameraView& view) override;

    static void describe(TypeBuilder<SpriteRenderer>& t);
};

} // namespace eng
