/*
 * Computes where a sprite lies around its pivot and which part of its texture it shows, and
 * registers the loaders that create sprites. A sprite path becomes either a whole PNG or a named
 * region of the default atlas, both fetched through the asset database. Opacity is worked out once
 * at load by scanning the pixels, so later code only reads a flag.
 */
#include "engine/render/Sprite.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace eng {

Rect Sprite::localBounds() const
{
    Vec2 size = worldSize();
    // Shifts the rectangle so the pivot lands on the origin. A 16x32 pixel region at 16 pixels per
    // unit is 1x2 units; with pivot (0.5, 0) the result is x -0.5, y 0, width 1, height 2.
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UvRect Sprite::uv(bool flipX, bool flipY) const
{
    float tw = texture ? float(texture->width()) : 1.0f;
    float th = texture ? float(texture->height()) : 1.0f;
    // Region rows count down from the top of the image while v0 belongs to the bottom edge of the
    // quad, so v0 comes from y + h. For y 0 and h 16 in a texture 64 high, v0 is 0.25 and v1 is 0.
    UvRect r{float(x) / tw, float(y + h) / th, float(x + w) / tw, float(y) / th};
    if (flipX)
        std::swap(r.u0, r.u1);
    if (flipY)
        std::swap(r.v0, r.v1);
    return r;
}

namespace {

bool regionOpaque(const Texture& t, int x, int y, int w, int h)
{
    // An empty region, or one reaching outside the texture, counts as not opaque; this also keeps
    // the pixel index below in range.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > t.width() || y + h > t.height())
        return false;
    const std::vector<uint8_t>& px = t.pixels();
    // Four bytes per pixel with alpha last; the first value other than 255 settles the answer.
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            if (px[(size_t(row) * size_t(t.width()) + size_t(col)) * 4 + 3] != 255)
                return false;
    return true;
}

bool endsWith(const std::string& s, const char* suffix)
{
    std::string_view v(s), x(suffix);
    return v.size() >= x.size() && v.substr(v.size() - x.size()) == x;
}

std::shared_ptr<Sprite> wholeImage(AssetDatabase& db, const std::string& path, std::string& error)
{
    Asset<Texture> tex = db.load<Texture>(path, error);
    if (!tex)
        return nullptr;
    // Pivot and pixels per unit keep the defaults of Sprite: bottom centre and kPixelsPerUnit.
    auto s = std::make_shared<Sprite>();
    s->name = path;
    s->texture = tex.shared();
    s->w = tex->width();
    s->h = tex->height();
    s->opaque = regionOpaque(*tex, 0, 0, s->w, s->h);
    return s;
}

} // namespace

void registerSpriteLoaders(AssetDatabase& assets)
{
    assets.registerLoader<Texture>([](AssetDatabase& db, const std::string& path, std::string& error) {
        return Texture::loadPng(db.resolve(path).string(), error);
    });
    assets.registerLoader<SpriteAtlas>([](AssetDatabase& db, const std::string& path, std::string& error) {
        return SpriteAtlas::load(db.resolve(path).string(), error);
    });
    assets.registerLoader<Sprite>(
        [](AssetDatabase& db, const std::string& path, std::string& error) -> std::shared_ptr<Sprite> {
            if (endsWith(path, ".png"))
                return wholeImage(db, path, error);
            Asset<SpriteAtlas> atlas = db.load<SpriteAtlas>(kDefaultAtlasPath, error);
            if (!atlas) {
                // The atlas error alone would not tell which sprite was asked for, so its name is
                // put in front.
                error = "sprite \"" + path + "\": " + error;
                return nullptr;
            }
            const AtlasRegion* r = atlas->file.find(path);
            if (!r) {
                error = "sprite \"" + path + "\": no sprite of that name in " + kDefaultAtlasPath;
                return nullptr;
            }
            auto s = std::make_shared<Sprite>();
            s->name = r->name;
            s->texture = atlas->texture;
            s->x = r->x;
            s->y = r->y;
            s->w = r->w;
            s->h = r->h;
            s->pivot = Vec2(r->pivotX, r->pivotY);
            // A zero or negative scale in the atlas file is replaced, since worldSize() divides by
            // it.
            s->pixelsPerUnit = atlas->file.pixelsPerUnit > 0 ? atlas->file.pixelsPerUnit : kPixelsPerUnit;
            s->opaque = s->texture && regionOpaque(*s->texture, s->x, s->y, s->w, s->h);
            return s;
        });
}

} // namespace eng
