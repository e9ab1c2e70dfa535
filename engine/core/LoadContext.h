#pragma once
// What a field needs while it is read from data or copied: object look-up by path, assets, layers.
#include "engine/core/Layers.h"

#include <functional>
#include <string>

namespace eng {

class Object;
class Component;
class AssetDatabase;

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Calls `assign` with the object at `path` once every object of the file being read exists
    // (at once outside loading). `assign` returns false with a reason when the object does not fit.
    virtual void resolveObject(const std::string& path,
                               std::function<bool(Object*, std::string&)> assign) = 0;
    virtual AssetDatabase& assets() = 0;
    virtual const LayerTable& layers() = 0;
};

class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of an object of the original subtree, or the object itself when it lies outside.
    virtual Object* remap(Object* original) = 0;
    virtual Component* remap(Component* original) = 0;
};

} // namespace eng
