#pragma once
// A picture to draw: a region of a texture (an atlas), its pivot and its pixels per world unit.
// Sprites are assets: "hero/stand_0" names a sprite of the baked atlas (sprites/atlas.json); a path
// ending in ".png" names a whole image with its pivot at the bottom centre. Loading needs no GL.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/SpriteBatch.h"

#include <memory>
#include <string>

namespace eng {

class AssetDatabase;
class Texture;

// Pixels of art per world unit, everywhere in the game.
inline constexpr float kPixelsPerUnit = 16.0f;

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    int x = 0, y = 0, w = 0, h = 0; // region in the texture, pixels, (x, y) its top-left corner
    Vec2 pivot{0.5f, 0.0f};         // within the region: (0, 0) bottom-left, (1, 1) top-right
    float pixelsPerUnit = kPixelsPerUnit;
    bool opaque = false; // every pixel of the region is fully opaque: drawn without blending

    // Size in world units.
    Vec2 worldSize() const { return Vec2(float(w), float(h)) / pixelsPerUnit; }
    // The picture's rectangle in its own object's space (before scale and rotation), world units.
    Rect localBounds() const;
    // Texture coordinates of the region, optionally mirrored.
    UvRect uv(bool flipX = false, bool flipY = false) const;
};

// Registers the loaders of Sprite, Texture (PNG files) and SpriteAtlas.
void registerSpriteLoaders(AssetDatabase& assets);

// The atlas description file the sprite names refer to.
inline constexpr const char* kDefaultAtlasPath = "sprites/atlas.json";

} // namespace eng
