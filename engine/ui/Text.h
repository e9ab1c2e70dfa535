#pragma once
// A UTF-8 text on a UI rectangle: font asset, size in canvas units, colour, alignment, wrapping.
// The lines are laid out at the text's size in screen pixels (so they stay sharp at any canvas
// scale) and drawn as one quad per glyph from the font's glyph atlas at that size (one texture for
// every text of that font and size, so texts batch together); the quads are placed again only when
// the text, the font, the size, the wrapping width or the alignment changes (a colour change only
// re-tints, and a changed text makes no texture). Without a font the engine's
// default font (fonts/DejaVuSans.ttf) is used. Layout needs no GL: headless runs measure text too.
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
template <> struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> names[] = {
        {TextAnchor::UpperLeft, "upperLeft"},       {TextAnchor::UpperCenter, "upperCenter"},
        {TextAnchor::UpperRight, "upperRight"},     {TextAnchor::MiddleLeft, "middleLeft"},
        {TextAnchor::MiddleCenter, "middleCenter"}, {TextAnchor::MiddleRight, "middleRight"},
        {TextAnchor::LowerLeft, "lowerLeft"},       {TextAnchor::LowerCenter, "lowerCenter"},
        {TextAnchor::LowerRight, "lowerRight"},
    };
};

class Text : public Graphic {
    EMBER_COMPONENT(Text)
public:
    std::string text;
    Asset<Font> font;
    int fontSize = 14; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // break lines to the rectangle's width

    // For bindings in data ("method": "setText").
    void setText(std::string value) { text = std::move(value); }

    // The lines for the current rectangle and scale (laid out again if anything changed).
    const TextBlock& lines();
    std::string_view lineText(size_t i) { return lines().line(laidOutText_, i); }
    // The size the lines take, in canvas units.
    Vec2 preferredSize();
    // Pixel size the text is laid out at, and the font in use (null when none could be loaded).
    int pixelSize() const;
    const Font* activeFont() const;
    // Number of times the glyph quads were placed (tests: placing happens only on change).
    int placeCount() const { return placeCount_; }
    // The atlas the glyphs come from (white ink; tinted by the colour when drawn); null when there
    // is no font.
    const GlyphAtlas* atlas() const { return atlas_; }
    // Places the glyph quads if the lines changed; false when there is nothing to show.
    bool updateGlyphs();
    // Quads of the placed glyphs (one per glyph with ink).
    int glyphQuadCount() const { return int(quads_.size()); }

    void draw(SpriteBatch& batch) override;

    static void describe(TypeBuilder<Text>& t);

private:
    float alignX() const;
    float alignY() const;

    // What the current lines were made from.
    std::string laidOutText_;
    const Font* laidOutFont_ = nullptr;
    int laidOutPixels_ = -1;
    float laidOutWidth_ = -1;
    TextAnchor renderedAnchor_ = TextAnchor::UpperLeft;
    TextBlock block_;
    // A glyph's quad: its rectangle in pixels from the block's top left, and the glyph it shows.
    struct GlyphQuad {
        int x = 0, y = 0;
        const Glyph* glyph = nullptr;
    };
    bool glyphsStale_ = true;
    GlyphAtlas* atlas_ = nullptr;
    std::vector<GlyphQuad> quads_;
    int blockWidth_ = 0, blockHeight_ = 0;
    int placeCount_ = 0;
};

} // namespace eng
