#include "engine/ui/Font.h"

#include "engine/assets/AssetDatabase.h"

#include <SDL_ttf.h>
#include <algorithm>

namespace eng {
namespace {

constexpr int kMaxPixels = 512;
constexpr int kProbeSize = 16;

bool initTtf(std::string& error)
{
    if (TTF_WasInit())
        return true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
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
    if (f->bytes_.empty() || !f->atSize(kProbeSize)) {
        error = name + ": not a font file that can be read (" + TTF_GetError() + ")";
        return nullptr;
    }
    return f;
}

Font::~Font()
{
    for (auto& [size, font] : sizes_)
        if (font)
            TTF_CloseFont(font);
}

TTF_Font* Font::atSize(int pixels) const
{
    pixels = std::clamp(pixels, 1, kMaxPixels);
    auto it = sizes_.find(pixels);
    if (it != sizes_.end())
        return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    sizes_[pixels] = font;
    return font;
}

float FontMeasure::width(std::string_view utf8) const
{
    if (!font_ || utf8.empty())
        return 0;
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
            std::string data;
            if (!d.readText(path, data, error))
                return nullptr;
            return Font::fromBytes(std::vector<uint8_t>(data.begin(), data.end()), path, error);
        });
}

} // namespace eng
