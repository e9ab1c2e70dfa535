#include "engine/ui/Font.h"

#include "engine/assets/AssetDatabase.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

constexpr int kMaxPixels = 512;
constexpr int kProbeSize = 16;

bool initTtf(std::string& error)
{
    // SDL_ttf counts its initialisations, so a library already running is left as it is.
    if (TTF_WasInit())
        return true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    return true;
}

// A pixel font's description: the font file and its grid.
bool readPixelFont(const AssetDatabase& d, const std::string& path, std::string& file, int& grid,
                   std::string& error)
{
    nlohmann::json j;
    if (!d.readJson(path, j, error))
        return false;
    if (!j.is_object() || j.value("version", 0) != 1) {
        error = path + ": expected { \"version\": 1, \"file\": ..., \"pixelGrid\": ... }";
        return false;
    }
    auto f = j.find("file");
    auto g = j.find("pixelGrid");
    if (f == j.end() || !f->is_string() || f->get<std::string>().empty()) {
        error = path + ": file: expected the path of the font file";
        return false;
    }
    // The type test comes first, so the range tests read only an integer.
    if (g == j.end() || !g->is_number_integer() || g->get<int>() < 1 || g->get<int>() > 128) {
        error = path + ": pixelGrid: expected the pixels to the em of the font's grid, 1 to 128";
        return false;
    }
    file = f->get<std::string>();
    grid = g->get<int>();
    return true;
}

} // namespace

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error)
{
    if (!initTtf(error))
        return nullptr;
    std::shared_ptr<Font> f(new Font());
    f->bytes_ = std::move(bytes);
    f->name_ = name;
    // Opening a probe size makes a bad file fail at load, not at the first text drawn. The probe
    // stays in the size cache.
    if (f->bytes_.empty() || !f->atSize(kProbeSize)) {
        error = name + ": not a font file that can be read (" + TTF_GetError() + ")";
        return nullptr;
    }
    return f;
}

Font::~Font()
{
    atlases_.clear(); // before the fonts they draw with
    for (auto& [size, font] : sizes_)
        if (font)
            TTF_CloseFont(font);
}

int Font::snapSize(int pixels) const
{
    // With a grid of 16, a wish of 40 gives 2 * 16 = 32, and a wish of 10 is raised to one full
    // grid, 16.
    if (pixelGrid_ <= 0)
        return pixels;
    // Down rather than to the nearest: a text never grows out of the room its layout gave it.
    return std::max(1, pixels / pixelGrid_) * pixelGrid_;
}

TTF_Font* Font::atSize(int pixels) const
{
    pixels = std::clamp(pixels, 1, kMaxPixels);
    auto it = sizes_.find(pixels);
    if (it != sizes_.end())
        return it->second;
    // SDL reads this memory in place, so bytes_ must neither change nor move while a font is open.
    // The 1 passed below makes SDL_ttf close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    // A failure is stored as null too, so a size that cannot be opened is not tried again.
    sizes_[pixels] = font;
    return font;
}

GlyphAtlas* Font::atlas(int pixels) const
{
    pixels = std::clamp(pixels, 1, kMaxPixels);
    auto it = atlases_.find(pixels);
    if (it != atlases_.end())
        return it->second.get();
    TTF_Font* font = atSize(pixels);
    if (!font)
        return nullptr;
    return atlases_.emplace(pixels, std::make_unique<GlyphAtlas>(font)).first->second.get();
}

float FontMeasure::width(std::string_view utf8) const
{
    if (!font_ || utf8.empty())
        return 0;
    // SDL_ttf needs a terminated string, which a view does not promise; the member buffer keeps
    // its capacity between calls.
    scratch_.assign(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, scratch_.c_str(), &w, &h) != 0)
        return 0;
    return float(w);
}

float FontMeasure::lineHeight() const
{
    return font_ ? float(TTF_FontLineSkip(font_)) : 0.0f;
}

void registerFontLoader(AssetDatabase& db)
{
    db.registerLoader<Font>(
        [](AssetDatabase& d, const std::string& path, std::string& error) -> std::shared_ptr<Font> {
            std::string file = path;
            int grid = 0;
            if (path.ends_with(".json") && !readPixelFont(d, path, file, grid, error))
                return nullptr;
            std::string data;
            if (!d.readText(file, data, error))
                return nullptr;
            std::shared_ptr<Font> font =
                Font::fromBytes(std::vector<uint8_t>(data.begin(), data.end()), path, error);
            // The grid is known only to the loader, so it is set after the font is built; it stays
            // 0 for a plain font file.
            if (font)
                font->pixelGrid_ = grid;
            return font;
        });
}

} // namespace eng
