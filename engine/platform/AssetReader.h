#pragma once
// Reads the game's asset files. Every asset (scenes, prefabs, maps, settings, atlases, images, sound
// clips) is read here, through SDL's file layer, so the same code reads a folder on desktop and the
// assets packed into an Android app. Only regular files are read, each at most kMaxFileBytes: a
// device or a pipe named as an asset fails at once with one line instead of being read forever.
//
// Paths of assets are relative to the asset folder (`root`); absolute paths are kept as given.
// The static functions take a file as it stands and return reasons without the file name (callers
// name it in their own line); the members take asset paths and name the file in their line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct SDL_RWops;

namespace eng {

struct RwCloser {
    void operator()(SDL_RWops* rw) const;
};
using RwPtr = std::unique_ptr<SDL_RWops, RwCloser>;

class AssetReader {
public:
    // Far above any asset of ours (the largest, a tune, is about a megabyte).
    static constexpr int64_t kMaxFileBytes = int64_t(128) << 20;

    explicit AssetReader(std::filesystem::path root = {}) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }

    // The file of an asset path.
    std::filesystem::path resolve(const std::string& path) const;
    // Whether the asset exists as a readable regular file.
    bool exists(const std::string& path) const { return isFile(resolve(path).string()); }
    // Reads a whole asset; false with one line ("<file>: cannot open the file").
    bool readText(const std::string& path, std::string& out, std::string& error) const;
    // Reads and parses a JSON asset; false with one line
    // ("<path>: not valid JSON: parse error at line 3, column 7: ...").
    bool readJson(const std::string& path, nlohmann::json& out, std::string& error) const;

    // Files as they stand (no allocation: streams open while the game plays).
    static bool isFile(const std::string& file);
    // Opens a file for reading in pieces (streamed sound); null with a reason.
    static RwPtr openFile(const std::string& file, std::string& error);
    // Reads a whole file; false with a reason.
    static bool readFile(const std::string& file, std::string& out, std::string& error);
    static bool readFile(const std::string& file, std::vector<uint8_t>& out, std::string& error);

private:
    std::filesystem::path root_;
};

} // namespace eng
