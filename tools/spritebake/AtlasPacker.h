#pragma once
// Packs frames into one texture. Each frame gets a 1 px border that repeats its edge pixels, so
// nearest sampling at a region's edge never picks up a neighbour. Both sides are powers of two.
#include "Image.h"

#include <optional>
#include <string>
#include <vector>

namespace spritebake {

struct PackItem {
    std::string name;             // full sprite name, "<stem>/<frame>"
    const Image* image = nullptr; // not owned; must outlive packAtlas
    double pivotX = 0.5;          // normalised, 0,0 = bottom-left of the frame
    double pivotY = 0.0;
};

struct Placement {
    std::string name;
    int x = 0, y = 0; // top-left of the frame inside the atlas, pixels, y down
    int w = 0, h = 0;
    double pivotX = 0.5;
    double pivotY = 0.0;
};

struct PackedAtlas {
    Image image;
    std::vector<Placement> placements; // sorted by name
};

constexpr int kExtrude = 1;
constexpr int kMaxAtlasSize = 4096;

// Deterministic: the same items (in any order) give the same atlas. Fails with one line when the
// frames cannot fit into kMaxAtlasSize squared.
std::optional<PackedAtlas> packAtlas(const std::vector<PackItem>& items, std::string* error);

} // namespace spritebake
