#pragma once
// The objects of a Tiled map's object layers as nodes: prefab instances, zones, markers and props, each
// below the room that holds it. Their data is written once every node exists (refs need their paths).
#include "engine/tiled/detail/TiledProperties.h"
#include "engine/tiled/detail/TiledTileLayers.h"

#include <string>
#include <vector>

namespace eng::detail {

class ObjectImport : public PropertyReader {
public:
    ObjectImport(ImportState& s, TileLayerImport& tiles) : PropertyReader(s), tiles_(tiles) {}

    // The node of one map object (its data comes with fillObjects()).
    bool placeObject(const FlatLayer& f, const TiledObject& o);
    // The data of every placed object: position, rotation, prefab overrides or components.
    bool fillObjects();

private:
    // A map object with its node; its data is written once every node exists (refs need their paths).
    struct Placed {
        enum class Kind { Instance, Zone, Marker, Prop };
        Kind kind = Kind::Marker;
        const TiledObject* object = nullptr;
        const FlatLayer* layer = nullptr;
        int node = -1;
        Vec2 local{0, 0};
        float z = 0;
        std::string prefab;
        // Props: the sprite, its mirroring and its scale.
        std::string sprite;
        bool flipX = false, flipY = false;
        Vec2 scale{1, 1};
    };

    bool instanceProperties(const Placed& p, Json& j, const std::string& where);
    bool plainProperties(const Placed& p, Json& j, const std::string& where);

    TileLayerImport& tiles_;
    std::vector<Placed> placed_;
};

} // namespace eng::detail
