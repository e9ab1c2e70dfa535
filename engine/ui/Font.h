#pragma once
// A font asset ("fonts/DejaVuSans.ttf"): the TrueType file held in memory and opened with SDL_ttf once
// per pixel size on first use, with one glyph atlas per size. The size is a property of each Text, so
// one asset serves every size.
// A pixel font is described by a small JSON file instead ("fonts/pixel.json":
// { "version": 1, "file": "fonts/unifont.otf", "pixelGrid": 16 }): its glyphs are drawn on a grid of
// that many pixels to the em, so texts use it only at whole multiples of the grid, where every
// glyph pixel is a crisp square. Needs no window or GL. Use from the main thread only.
#include "engine/assets/AssetDatabase.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class AssetDatabase;

class Font {
public:
    // Opens the font data (a TrueType or OpenType file); null with one line naming `name` when it is
    // not a font SDL_ttf can read.
    static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                           std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    // Pixels to the em of a pixel font's drawing grid; 0 for an outline font.
    int pixelGrid() const { return pixelGrid_; }
    // The pixel size to use for a wish of `pixels`: the largest whole multiple of the grid that is not
    // larger (at least one grid) for a pixel font, `pixels` itself otherwise.
    int snapSize(int pixels) const;
    // The font at `pixels` (em size in screen pixels, clamped to 1..512); null when SDL_ttf fails.
    TTF_Font* atSize(int pixels) const;
    // The glyph atlas of the font at `pixels` (one texture for every text of that font and size);
    // null when the font cannot be opened at that size.
    GlyphAtlas* atlas(int pixels) const;

private:
    friend void registerFontLoader(AssetDatabase& db);
    Font() = default;
    std::vector<uint8_t> bytes_;
    std::string name_;
    int pixelGrid_ = 0;
    mutable std::map<int, TTF_Font*> sizes_;
    mutable std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

// Measures with a font at one size.
class FontMeasure : public TextMeasure {
public:
    explicit FontMeasure(TTF_Font* font) : font_(font) {}
    float width(std::string_view utf8) const override;
    float lineHeight() const override;

private:
    TTF_Font* font_;
    mutable std::string scratch_;
};

// Registers the loader of Font assets.
void registerFontLoader(AssetDatabase& db);

} // namespace eng
