#pragma once
// A font asset ("fonts/DejaVuSans.ttf"): the TrueType file held in memory and opened with SDL_ttf once
// per pixel size on first use. The size is a property of each Text, so one asset serves every size.
// Needs no window or GL. Use from the main thread only.
#include "engine/assets/AssetDatabase.h"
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
    // The font at `pixels` (em size in screen pixels, clamped to 1..512); null when SDL_ttf fails.
    TTF_Font* atSize(int pixels) const;

private:
    Font() = default;
    std::vector<uint8_t> bytes_;
    std::string name_;
    mutable std::map<int, TTF_Font*> sizes_;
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
