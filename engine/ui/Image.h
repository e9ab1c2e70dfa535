#pragma once
// A picture on a UI rectangle: a sprite (or a plain colour without one) tinted by `color`.
// "imageType" "simple" stretches the sprite over the rectangle (or fits it, keeping its shape, with
// `preserveAspect`); "sliced" keeps the `border` (sprite pixels: left, bottom, right, top) at
// `borderScale` canvas units per sprite pixel and stretches the middle (nine-slice).
#include "engine/core/Codec.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

struct UiBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool isZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// Borders in data: [left, bottom, right, top].
template <> struct Codec<UiBorder> : PlainCopy<UiBorder> {
    static const char* name() { return "border"; }
    static Json toJson(const UiBorder& b) { return Json::array({b.left, b.bottom, b.right, b.top}); }
    static bool fromJson(const Json& j, UiBorder& b, LoadContext&, std::string& err)
    {
        float f[4] = {0, 0, 0, 0};
        if (!detail::readVecN<UiBorder>(j, f, 4, 4, err))
            return false;
        b = UiBorder{f[0], f[1], f[2], f[3]};
        return true;
    }
};

enum class ImageType { Simple, Sliced };
template <> struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> names[] = {{ImageType::Simple, "simple"},
                                                                  {ImageType::Sliced, "sliced"}};
};

class Image : public Graphic {
    EMBER_COMPONENT(Image)
public:
    Asset<Sprite> sprite;
    ImageType type = ImageType::Simple;
    UiBorder border;
    float borderScale = 1;
    bool preserveAspect = false;
    // Pixel art: drawn at the largest whole number of screen pixels per picture pixel that fits the
    // rectangle (at least 1), centred in it, so every picture pixel is a crisp square.
    bool pixelPerfect = false;

    // Shown instead of `sprite` while set (a button's pressed or disabled look). Not data.
    void setOverrideSprite(const Asset<Sprite>& s)
    {
        if (override_.get() != s.get())
            override_ = s;
    }
    void clearOverrideSprite() { override_ = {}; }
    const Sprite* activeSprite() const { return override_ ? override_.get() : sprite.get(); }

    void draw(SpriteBatch& batch) override;

    static void describe(TypeBuilder<Image>& t);

private:
    void drawSliced(SpriteBatch& batch, const Sprite& s, const Rect& r, Color c) const;
    Asset<Sprite> override_;
};

} // namespace eng
