/*
 * Loads assets through per-type loaders into a cache, and lets a worker copy load apart and hand
 * its results back.
 */
#include "engine/assets/AssetDatabase.h"

namespace eng {

const std::type_index* AssetDatabase::backgroundType(const std::string& path) const
{
    // The first matching rule wins. The length test keeps prefix and suffix from overlapping and
    // the subtraction from wrapping below zero.
    for (const BackgroundRule& r : background_)
        if (path.size() >= r.prefix.size() + r.suffix.size() &&
            path.compare(0, r.prefix.size(), r.prefix) == 0 &&
            path.compare(path.size() - r.suffix.size(), r.suffix.size(), r.suffix) == 0)
            return &r.type;
    return nullptr;
}

bool AssetDatabase::loadAny(const std::type_index& type, const std::string& path, std::string& error)
{
    // The type is part of the key, so one path can be cached under several types.
    auto key = std::make_pair(type, path);
    if (cache_.count(key))
        return true;
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) {
        error = "no loader for this kind of asset: " + path;
        return false;
    }
    std::shared_ptr<const void> p = lit->second(*this, path, error);
    // A failure is not cached, so a later call tries again.
    if (!p)
        return false;
    cache_[key] = std::move(p);
    return true;
}

std::unique_ptr<AssetDatabase> AssetDatabase::workerCopy() const
{
    auto copy = std::make_unique<AssetDatabase>(root());
    copy->loaders_ = loaders_;
    copy->background_ = background_;
    copy->cache_ = cache_;
    return copy;
}

void AssetDatabase::adoptCache(const AssetDatabase& worker)
{
    // emplace keeps an entry that already exists, so assets cached here are not replaced.
    for (const auto& [key, asset] : worker.cache_)
        cache_.emplace(key, asset);
}

} // namespace eng
