#pragma once
// The part every drawing component shares: it is drawn while enabled (registered with the render
// system), and it sorts by a named sorting layer of settings/render.json, resolved once and warned
// about once when the name is unknown (then it draws in the default layer).
#include "engine/core/Component.h"
#include "engine/render/RenderHooks.h"

#include <string>

namespace eng {

class LayeredDrawable : public Component, public Drawable {
public:
    const std::string& sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(std::string name);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Fills the layer, `order` and the object's depth into `out`; `kind` names the component in the
    // warning.
    void fillOrder(const SortingLayers& layers, int order, const char* kind, DrawOrder& out);

private:
    std::string sortingLayer_ = "Default";
    int layerIndex_ = -1; // resolved sorting layer; -1: not yet
    bool warnedLayer_ = false;
    bool registered_ = false;
};

} // namespace eng
