#pragma once
// The mixer asset: a tree of groups, each with a volume in decibels, and exposed parameters that name
// a group's volume so code and data can set it ("SoundVolume" on effects, "MusicVolume" on music).
// The asset is immutable; the running values live in the scene's AudioSystem.
//
// File (JSON):
//   { "version": 1,
//     "groups": [ { "name": "master", "volume": 0 },
//                 { "name": "effects", "parent": "master", "volume": 0 }, ... ],
//     "parameters": [ { "name": "SoundVolume", "group": "effects" }, ... ] }
// The first group is the root and the only one without a parent; a parent is listed before its
// children. Names of groups and of parameters are unique. "volume" is optional (0 dB).
#include "engine/assets/AssetDatabase.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Mixer {
public:
    static constexpr int kVersion = 1;

    struct Group {
        std::string name;
        int parent = -1;     // index of the parent group; -1 for the root
        float volume = 0.0f; // decibels
    };
    struct Parameter {
        std::string name;
        int group = 0; // index of the group whose volume it is
    };

    // master → effects, music; "SoundVolume" on effects, "MusicVolume" on music; all at 0 dB.
    static Mixer makeDefault();
    // Reads a mixer file's JSON; false with a one-line reason naming `file`.
    static bool parse(const nlohmann::json& doc, const std::string& file, Mixer& out, std::string& error);

    const std::vector<Group>& groups() const { return groups_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    // Index of a group or parameter by exact name, or -1.
    int findGroup(std::string_view name) const;
    int findParameter(std::string_view name) const;

private:
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

// Asset loader for mixer files (any path, e.g. "settings/mixer.json").
std::shared_ptr<Mixer> loadMixer(AssetDatabase& db, const std::string& path, std::string& error);

} // namespace eng
