#include "engine/platform/AssetReader.h"

#include <SDL.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace eng {
namespace {

// What the file system says of a path: a regular file, something else (a folder, a device, a pipe),
// or nothing it knows (then SDL looks for it, e.g. among the assets packed into an Android app).
enum class Kind { Regular, Other, Unknown };

// A failed stat gives Unknown rather than "missing", since SDL may still find the path where stat
// cannot. Links are followed, so a link to a regular file is Regular.
Kind kindOf(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return Kind::Unknown;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

template <class Buffer> bool readWhole(const std::string& file, Buffer& out, std::string& error)
{
    RwPtr rw = AssetReader::openFile(file, error);
    if (!rw)
        return false;
    const Sint64 size = SDL_RWsize(rw.get());
    out.resize(size_t(size));
    // An empty file skips the read and succeeds with an empty buffer. The element size is 1, so
    // the returned count is in bytes, and a short read clears out rather than leave half a file in
    // it.
    if (size > 0 && SDL_RWread(rw.get(), out.data(), 1, out.size()) != out.size()) {
        out.clear();
        error = "cannot read the file";
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path AssetReader::resolve(const std::string& path) const
{
    std::filesystem::path p(path);
    if (p.is_absolute() || root_.empty())
        return p;
    return root_ / p;
}

bool AssetReader::readText(const std::string& path, std::string& out, std::string& error) const
{
    const std::string file = resolve(path).string();
    if (!readFile(file, out, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

bool AssetReader::readJson(const std::string& path, nlohmann::json& out, std::string& error) const
{
    std::string text;
    if (!readText(path, text, error))
        return false;
    try {
        // out is assigned only when parsing succeeds; after a parse error it keeps its old value.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix (also out_of_range: a number
        // beyond a double).
        if (size_t close = what.find("] "); close != std::string::npos)
            what = what.substr(close + 2);
        error = path + ": not valid JSON: " + what;
        return false;
    }
    return true;
}

bool AssetReader::isFile(const std::string& file)
{
    switch (kindOf(file)) {
    case Kind::Regular:
        return true;
    case Kind::Other:
        return false;
    case Kind::Unknown:
        break;
    }
    // The temporary RwPtr closes the stream again at once; only whether it opened matters.
    return bool(RwPtr(SDL_RWFromFile(file.c_str(), "rb")));
}

void RwCloser::operator()(SDL_RWops* rw) const
{
    SDL_RWclose(rw);
}

RwPtr AssetReader::openFile(const std::string& file, std::string& error)
{
    // Tested before opening, because opening a pipe can itself block until something writes to it.
    if (kindOf(file) == Kind::Other) {
        error = "not a regular file";
        return nullptr;
    }
    RwPtr rw(SDL_RWFromFile(file.c_str(), "rb"));
    if (!rw) {
        error = "cannot open the file";
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(rw.get());
    if (size < 0) {
        error = "cannot read the file";
        return nullptr;
    }
    // Exactly kMaxFileBytes still passes. The shift by 20 turns bytes into MiB, so the message
    // says 128.
    if (size > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, more than any asset";
        return nullptr;
    }
    return rw;
}

bool AssetReader::readFile(const std::string& file, std::string& out, std::string& error)
{
    return readWhole(file, out, error);
}

bool AssetReader::readFile(const std::string& file, std::vector<uint8_t>& out, std::string& error)
{
    return readWhole(file, out, error);
}

} // namespace eng
