#pragma once
// The whole bake: sources in, one packed atlas and its description out.
#include "AtlasPacker.h"

#include <optional>
#include <string>
#include <vector>

namespace spritebake {

struct SourceText {
    std::string path; // shown in messages; its file stem names the sprites
    std::string text;
};

constexpr int kPixelsPerUnit = 16;
constexpr int kAtlasVersion = 1;

// Parses every source and packs all their frames. Fails with one line naming the file and line.
std::optional<PackedAtlas> bakeSources(const std::vector<SourceText>& sources, std::string* error);

// Reads the files and bakes them. Fails with one line when a file cannot be read.
std::optional<PackedAtlas> bakeFiles(const std::vector<std::string>& paths, std::string* error);

// The atlas description: version, texture file name, pixels per unit, size, then one sprite a line.
std::string atlasJson(const PackedAtlas& atlas, const std::string& textureName);

// The atlas scaled up by `scale` (nearest) over a dark checkerboard, for looking at the art.
Image makePreview(const Image& atlas, int scale);

// Writes an RGBA PNG; false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

} // namespace spritebake
