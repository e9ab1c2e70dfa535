#pragma once
// Loads assets by path relative to the asset folder, once, and hands out shared handles.
// Each asset type registers a loader; a load failure is one line in `error` and an empty handle.
// Files are read through the database's reader (AssetReader.h), which it is.
#include "engine/core/Codec.h"
#include "engine/platform/AssetReader.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {

// A handle to a loaded asset: shared, immutable, remembers its path (for data and messages).
template <class T> class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<const T> p, std::string path) : ptr_(std::move(p)), path_(std::move(path)) {}
    const T* get() const { return ptr_.get(); }
    const T* operator->() const { return ptr_.get(); }
    const T& operator*() const { return *ptr_; }
    explicit operator bool() const { return bool(ptr_); }
    const std::string& path() const { return path_; }
    const std::shared_ptr<const T>& shared() const { return ptr_; }

private:
    std::shared_ptr<const T> ptr_;
    std::string path_;
};

class AssetDatabase : public AssetReader {
public:
    // `fullPath` is the file under the asset folder; `path` is the name in data.
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(AssetDatabase& db, const std::string& path, std::string& error)>;

    explicit AssetDatabase(std::filesystem::path root = {}) : AssetReader(std::move(root)) {}

    template <class T> void registerLoader(Loader<T> loader)
    {
        loaders_[typeid(T)] = [loader](AssetDatabase& db, const std::string& p,
                                       std::string& e) -> std::shared_ptr<const void> {
            return loader(db, p, e);
        };
    }

    template <class T> Asset<T> load(const std::string& path, std::string& error)
    {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        if (auto it = cache_.find(key); it != cache_.end())
            return Asset<T>(std::static_pointer_cast<const T>(it->second), path);
        auto lit = loaders_.find(typeid(T));
        if (lit == loaders_.end()) {
            error = "no loader for this kind of asset: " + path;
            return {};
        }
        std::shared_ptr<const void> p = lit->second(*this, path, error);
        if (!p)
            return {};
        cache_[key] = p;
        return Asset<T>(std::static_pointer_cast<const T>(p), path);
    }
    // Adds an asset made in code (tests, tools) under a path.
    template <class T> Asset<T> put(const std::string& path, std::shared_ptr<const T> asset)
    {
        cache_[std::make_pair(std::type_index(typeid(T)), path)] = asset;
        return Asset<T>(std::move(asset), path);
    }
    bool isCached(const std::type_index& type, const std::string& path) const
    {
        return cache_.count(std::make_pair(type, path)) != 0;
    }

    // Background loading. Assets whose path starts with `prefix` and ends with `suffix` may be read
    // and decoded on a worker thread by loader T (which must not touch the scene or the GL context).
    template <class T> void allowBackgroundLoad(std::string prefix, std::string suffix)
    {
        background_.push_back(BackgroundRule{std::move(prefix), std::move(suffix), typeid(T)});
    }
    // The background rule's asset type for a path, or null when the path has none.
    const std::type_index* backgroundType(const std::string& path) const;
    // Loads an asset of a registered type by its type id (the worker's side of background loading).
    bool loadAny(const std::type_index& type, const std::string& path, std::string& error);
    // A database for one worker thread: the same folder, loaders and rules, and a copy of what is
    // cached now. Make it on the main thread; the worker then uses only its copy.
    std::unique_ptr<AssetDatabase> workerCopy() const;
    // Takes over the assets a worker copy loaded that this database lacks (main thread, after the
    // worker has finished).
    void adoptCache(const AssetDatabase& worker);
    // Forgets every cached asset (the system is short of memory): holders keep theirs, the next
    // request reads the file again.
    void dropCache() { cache_.clear(); }

private:
    using AnyLoader =
        std::function<std::shared_ptr<const void>(AssetDatabase&, const std::string&, std::string&)>;
    struct BackgroundRule {
        std::string prefix, suffix;
        std::type_index type;
    };
    std::map<std::type_index, AnyLoader> loaders_;
    std::vector<BackgroundRule> background_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
};

// Asset fields travel in data as their paths and are loaded through the context's database.
template <class T> struct Codec<Asset<T>> : PlainCopy<Asset<T>> {
    static const char* name() { return "asset"; }
    static Json toJson(const Asset<T>& a) { return a ? Json(a.path()) : Json(); }
    static bool fromJson(const Json& j, Asset<T>& a, LoadContext& ctx, std::string& err)
    {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            a = {};
            return true;
        }
        if (!j.is_string()) {
            err = "expected an asset path, got " + detail::describeJson(j);
            return false;
        }
        a = ctx.assets().load<T>(j.get<std::string>(), err);
        return bool(a);
    }
};

} // namespace eng
