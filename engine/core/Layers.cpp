/*
 * Keeps the table of layer names, presets the built-in ones and looks them up in both directions.
 */
#include "engine/core/Layers.h"

namespace eng {

LayerTable::LayerTable()
{
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerTable::find(std::string_view name) const
{
    // An empty name marks a free layer, so find("") gives -1, not 3. Of duplicate names the lowest
    // index wins.
    for (int i = 0; i < kCount; ++i)
        if (!names_[i].empty() && names_[i] == name)
            return i;
    return -1;
}

const std::string& LayerTable::name(int layer) const
{
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[layer] : none;
}

void LayerTable::setName(int layer, std::string name)
{
    if (layer >= 0 && layer < kCount)
        names_[layer] = std::move(name);
}

} // namespace eng
