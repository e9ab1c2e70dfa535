/*
 * Looks up a component's sorting layer by name and keeps its place in the render system's list in
 * step with its enabled state. The lookup waits until fillOrder() first needs it, and the index is
 * then reused until the name changes. Order and depth are filled in afresh on each call.
 */
#include "engine/render/LayeredDrawable.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void LayeredDrawable::setSortingLayer(std::string name)
{
    sortingLayer_ = std::move(name);
    // A new name must be looked up again, and may earn its own warning.
    layerIndex_ = -1;
    warnedLayer_ = false;
}

void LayeredDrawable::fillOrder(const SortingLayers& layers, int order, const char* kind, DrawOrder& out)
{
    if (layerIndex_ < 0) {
        layerIndex_ = layers.find(sortingLayer_);
        if (layerIndex_ < 0) {
            if (!warnedLayer_)
                Log::warning(std::string(kind) + " on " + object().path() + ": no sorting layer \"" +
                             sortingLayer_ + "\" in settings/render.json; drawing it in the default layer");
            warnedLayer_ = true;
            // Storing the fallback index also ends the search for an unknown name on later calls.
            layerIndex_ = layers.defaultIndex();
        }
    }
    out.layer = layerIndex_;
    out.order = order;
    out.z = object().position().z;
}

void LayeredDrawable::onEnable()
{
    if (RenderSystem* rs = scene().system<RenderSystem>(); rs && !registered_) {
        rs->addDrawable(this);
        registered_ = true;
    }
}

void LayeredDrawable::onDisable()
{
    if (RenderSystem* rs = scene().system<RenderSystem>(); rs && registered_)
        rs->removeDrawable(this);
    registered_ = false;
}

void LayeredDrawable::onDestroy()
{
    onDisable();
}

} // namespace eng
