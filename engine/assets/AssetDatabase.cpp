#include "engine/assets/AssetDatabase.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {

std::filesystem::path AssetDatabase::resolve(const std::string& path) const
{
    std::filesystem::path p(path);
    if (p.is_absolute() || root_.empty())
        return p;
    return root_ / p;
}

bool AssetDatabase::readText(const std::string& path, std::string& out, std::string& error) const
{
    std::filesystem::path file = resolve(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool AssetDatabase::readJson(const std::string& path, nlohmann::json& out, std::string& error) const
{
    std::string text;
    if (!readText(path, text, error))
        return false;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix (also out_of_range: a number beyond a double).
        if (size_t close = what.find("] "); close != std::string::npos)
            what = what.substr(close + 2);
        error = path + ": not valid JSON: " + what;
        return false;
    }
    return true;
}

const std::type_index* AssetDatabase::backgroundType(const std::string& path) const
{
    for (const BackgroundRule& r : background_)
        if (path.size() >= r.prefix.size() + r.suffix.size() &&
            path.compare(0, r.prefix.size(), r.prefix) == 0 &&
            path.compare(path.size() - r.suffix.size(), r.suffix.size(), r.suffix) == 0)
            return &r.type;
    return nullptr;
}

bool AssetDatabase::loadAny(const std::type_index& type, const std::string& path, std::string& error)
{
    auto key = std::make_pair(type, path);
    if (cache_.count(key))
        return true;
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) {
        error = "no loader for this kind of asset: " + path;
        return false;
    }
    std::shared_ptr<const void> p = lit->second(*this, path, error);
    if (!p)
        return false;
    cache_[key] = std::move(p);
    return true;
}

std::unique_ptr<AssetDatabase> AssetDatabase::workerCopy() const
{
    auto copy = std::make_unique<AssetDatabase>(root_);
    copy->loaders_ = loaders_;
    copy->background_ = background_;
    copy->cache_ = cache_;
    return copy;
}

void AssetDatabase::adoptCache(const AssetDatabase& worker)
{
    for (const auto& [key, asset] : worker.cache_)
        cache_.emplace(key, asset);
}

} // namespace eng
