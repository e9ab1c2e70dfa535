/*
 * Runs the steps from sprite source texts to a packed atlas, and renders the result as JSON or as
 * a preview picture. bakeFiles only loads text and hands over to bakeSources, which parses each
 * source into a sheet, names its frames "stem/frame" and packs them together. The first problem
 * ends the bake with an empty result and a message, if the caller passed a place for one.
 */
#include "Bake.h"

#include "SpriteSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace spritebake {

std::optional<PackedAtlas> bakeSources(const std::vector<SourceText>& sources, std::string* error)
{
    // Visiting the sources by path makes the error reported first independent of the order they
    // were passed in.
    std::vector<const SourceText*> ordered;
    for (const auto& s : sources) {
        ordered.push_back(&s);
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const SourceText* a, const SourceText* b) { return a->path < b->path; });

    std::vector<SpriteSheet> sheets;
    std::map<std::string, std::string> stems;
    for (const SourceText* source : ordered) {
        // Folder and extension are dropped, so "a/hero.txt" and "b/hero.txt" both give "hero" and
        // collide below.
        const std::string stem = std::filesystem::path(source->path).stem().string();
        if (!isValidSpriteName(stem)) {
            if (error) {
                *error = source->path + ":1: the file name '" + stem +
                         "' names its sprites: expected letters, digits, '_' or '-'";
            }
            return std::nullopt;
        }
        // On a duplicate, emplace keeps the existing entry, so it->second is the path of the
        // earlier source.
        const auto [it, inserted] = stems.emplace(stem, source->path);
        if (!inserted) {
            if (error) {
                *error = source->path + ":1: another source has the same name '" + stem + "' (" + it->second +
                         "): expected one source per name";
            }
            return std::nullopt;
        }
        auto sheet = parseSpriteSource(source->text, source->path, stem, error);
        if (!sheet) {
            return std::nullopt;
        }
        sheets.push_back(std::move(*sheet));
    }

    // The items point at images held by the sheets, so sheets must stay alive and unchanged until
    // packAtlas returns.
    std::vector<PackItem> items;
    for (const auto& sheet : sheets) {
        for (const auto& frame : sheet.frames) {
            items.push_back(
                PackItem{sheet.stem + "/" + frame.name, &frame.image, frame.pivotX, frame.pivotY});
        }
    }
    return packAtlas(items, error);
}

std::optional<PackedAtlas> bakeFiles(const std::vector<std::string>& paths, std::string* error)
{
    std::vector<SourceText> sources;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (error) {
                *error = path + ": cannot open the file: expected a readable sprite source";
            }
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back(SourceText{path, text.str()});
    }
    return bakeSources(sources, error);
}

std::string atlasJson(const PackedAtlas& atlas, const std::string& textureName)
{
    // The outer object is written by hand to get one sprite per line. The texture name still goes
    // through the JSON library for its quotes and escapes.
    std::string out = "{\n";
    out += "  \"version\": " + std::to_string(kAtlasVersion) + ",\n";
    out += "  \"texture\": " + nlohmann::json(textureName).dump() + ",\n";
    out += "  \"pixelsPerUnit\": " + std::to_string(kPixelsPerUnit) + ",\n";
    out += "  \"width\": " + std::to_string(atlas.image.width) + ",\n";
    out += "  \"height\": " + std::to_string(atlas.image.height) + ",\n";
    out += "  \"sprites\": [";
    for (std::size_t i = 0; i < atlas.placements.size(); ++i) {
        const Placement& p = atlas.placements[i];
        // ordered_json keeps the keys in the order they are set here; the plain json type would
        // sort them.
        nlohmann::ordered_json sprite;
        sprite["name"] = p.name;
        sprite["x"] = p.x;
        sprite["y"] = p.y;
        sprite["w"] = p.w;
        sprite["h"] = p.h;
        sprite["pivot"] = {p.pivotX, p.pivotY};
        // The comma goes in front of each entry but the first, so none trails the last one.
        out += (i == 0 ? "\n    " : ",\n    ") + sprite.dump();
    }
    out += "\n  ]\n}\n";
    return out;
}

Image makePreview(const Image& atlas, int scale)
{
    scale = std::max(scale, 1);
    Image out(atlas.width * scale, atlas.height * scale);
    // A checker square spans 4 atlas pixels whatever the scale.
    const int checker = 4 * scale;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const bool dark = ((x / checker) + (y / checker)) % 2 == 0;
            const int base = dark ? 40 : 56;
            const Rgba& s = atlas.at(x / scale, y / scale);
            const int a = s.a;
            // Blends the colour over the checker by its alpha: 200 at alpha 128 over 40 gives
            // (25600 + 5080) / 255 = 120. Alpha 0 leaves the checker and 255 the pure colour.
            auto mix = [&](int c) { return std::uint8_t((c * a + base * (255 - a)) / 255); };
            out.at(x, y) = Rgba{mix(s.r), mix(s.g), mix(s.b), 255};
        }
    }
    return out;
}

} // namespace spritebake
