/*
 * Adds nodes to a map's plan, builds their absolute paths by climbing through the parents, and
 * finds the room at a point.
 */
#include "engine/tiled/detail/TiledImportState.h"

namespace eng::detail {

int ImportState::addNode(int parent, Json object, std::string where)
{
    const int index = int(plan.nodes.size());
    siblings.resize(plan.nodes.size() + 2);
    // Slot 0 is the map's own object. emplace keeps the first node of a name; later namesakes are
    // not indexed.
    siblings[size_t(parent + 1)].emplace(object["name"].get<std::string>(), index);
    plan.nodes.push_back(MapNode{parent, std::move(object), std::move(where)});
    return index;
}

std::string ImportState::path(int node) const
{
    const MapNode& n = plan.nodes[size_t(node)];
    return (n.parent < 0 ? rootPath : path(n.parent)) + "/" + n.object["name"].get<std::string>();
}

const Room* ImportState::roomAt(Vec2 p) const
{
    for (const Room& r : rooms)
        if (r.holds(p))
            return &r;
    return nullptr;
}

} // namespace eng::detail
