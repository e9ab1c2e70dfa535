#pragma once
// Draws a grid of tiles (one chunk of a tile layer) as one picture in the sprite order: `columns` ×
// `rows` cells of `cellSize` world units, cell (0, 0) with its bottom-left corner at the object's
// position, columns to the right (local x) and rows upward (local y), turned and scaled with the object.
//
// A tile's picture is its sprite at `pixelSize` world units per art pixel, its bottom-left corner on
// its cell's bottom-left corner (a tile taller or wider than a cell reaches into the cells above and to
// the right, as in the map editor). Mirroring happens in place. Corners are snapped to whole screen
// pixels, so neighbouring tiles meet without seams. Only the cells the camera sees are drawn; every
// tile of one atlas goes out in one draw call.
//
// Data: "columns", "rows", "cellSize" [w, h], "pixelSize", "sprites" (the palette: sprite asset paths),
// "cells" (columns × rows numbers, row by row from the bottom: 0 an empty cell, else 1 + a palette
// index, plus the flip flags below), "color", "sortingLayer", "orderInLayer".
#include "engine/core/Describe.h"
#include "engine/render/LayeredDrawable.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace eng {

class TileMapRenderer : public LayeredDrawable {
    EMBER_COMPONENT(TileMapRenderer)
public:
    // Flip flags of a cell, applied in this order: diagonal (swaps the picture's x and y), then
    // horizontal, then vertical.
    static constexpr int kFlipDiagonal = 1 << 24;
    static constexpr int kFlipX = 1 << 25;
    static constexpr int kFlipY = 1 << 26;
    static constexpr int kIndexMask = (1 << 24) - 1;

    int columns = 0;
    int rows = 0;
    Vec2 cellSize{1, 1};
    float pixelSize = 1.0f / kPixelsPerUnit;
    std::vector<Asset<Sprite>> sprites;
    std::vector<int> cells;
    Color color{1, 1, 1, 1};
    int orderInLayer = 0;

    // The cell's value, 0 outside the grid.
    int cell(int column, int row) const;
    // The sprite a cell shows; null for an empty cell or a palette index out of range.
    const Sprite* spriteAt(int column, int row) const;

    bool drawOrder(const SortingLayers& layers, DrawOrder& out) override;
    void draw(SpriteBatch& batch, const CameraView& view) override;
    bool opaqueCover(const CameraView& view, Rect& out) override;
    bool staticPicture() const override { return true; }

    static void describe(TypeBuilder<TileMapRenderer>& t);

private:
    struct Shown {
        int c0, c1, r0, r1;   // the cells to draw
        float reachX, reachY; // the largest picture, in cells
    };
    // The cells under the view (false: none); `m` is the object's transform.
    bool shownCells(const CameraView& view, const glm::mat4& m, Shown& out) const;

    bool warnedCells_ = false;
};

} // namespace eng
