#pragma once
// The ghost of a climb: the hero's pose sampled at a fixed step of the run clock, and its compact
// file beside the progress.
//
// Poses rather than inputs: a pose needs no second simulation of the world beside the real one,
// stays right when a run spans deaths, restarts and Continue (the clock jumps, the poses do not
// care), and is never thrown off by a change to the world between the two runs.
//
// File (little-endian): "EMGH", u16 version (1), u16 step in milliseconds, u16 sprite count, u32
// pose count, the sprite names (u8 length and the bytes each), the poses (i16 x and i16 y in 1/16
// units, u16 sprite index with bit 15 for a mirrored picture), then a CRC-32 of everything before it.
// Six bytes a pose: ten minutes at ten poses a second are 36 KB.
#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct GhostPose {
    int16_t x = 0, y = 0; // 1/16 units
    uint16_t frame = 0;   // sprite index; bit 15: mirrored
};

struct GhostTrack {
    static constexpr uint16_t kVersion = 1;
    static constexpr uint16_t kMirrored = 0x8000;
    static constexpr float kUnitsPerStep = 1.0f / 16.0f;

    uint16_t stepMs = 100;
    std::vector<std::string> sprites;
    std::vector<GhostPose> poses; // pose i at i × step seconds of the run clock

    float step() const { return float(stepMs) / 1000.0f; }
    // The run time the last pose stands for.
    float length() const { return poses.empty() ? 0.0f : float(poses.size() - 1) * step(); }
    // The index of a sprite name, added when new; false when the table is full.
    bool spriteIndex(const std::string& name, uint16_t& index);
    // Adds poses up to the one for `seconds`, the last known pose filling any gap (a clock that
    // jumped on a restore). The pose itself is x, y in world units, the sprite and the mirroring.
    void record(float seconds, eng::Vec2 at, uint16_t sprite, bool mirrored);

    // The pose at `seconds`: position blended between the two poses around it, the picture of the
    // earlier one. False outside the track.
    bool sample(float seconds, eng::Vec2& at, uint16_t& sprite, bool& mirrored) const;

    // Makes the poses before index `from` those of `earlier` (an older part of the same run that could
    // not be read when this track began; its last pose fills any gap), keeping this track's from there.
    void putBefore(const GhostTrack& earlier, size_t from);

    static int16_t toFixed(float units);
};

extern const size_t kMaxGhostFileBytes;
std::string encodeGhostTrack(const GhostTrack& track);
// False with the reason for bytes that are not a whole track (the track is left empty then).
bool decodeGhostTrack(const std::string& bytes, GhostTrack& track, std::string& why);

// Writes the track the way every kept file is written (engine/platform/KeptFile.h); false with one line.
bool writeGhostFile(const std::filesystem::path& file, const GhostTrack& track, std::string& error);
// Reads a track; false with one line for a missing, unreadable or damaged file (the track is left
// empty then).
bool readGhostFile(const std::filesystem::path& file, GhostTrack& track, std::string& error);

} // namespace game
