#include "game/world/DrawOnTop.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <array>

namespace game {

namespace {
constexpr size_t kMostOnTop = 16; // more panels on top than a canvas has

// Re-parenting appends an object after its siblings; the local pose is kept, and the object stays
// active throughout (a root is active when it is, as under an active canvas).
void moveLast(eng::Object& o, eng::Object& parent)
{
    o.setParent(nullptr, false);
    o.setParent(&parent, false);
}
} // namespace

void DrawOnTop::describe(eng::TypeBuilder<DrawOnTop>& t)
{
    t.field("order", &DrawOnTop::order);
}

void DrawOnTop::onStart()
{
    eng::Object* parent = object().parent();
    if (!parent)
        return;
    // The siblings on top, started or not, lowest first.
    std::array<DrawOnTop*, kMostOnTop> onTop{};
    size_t n = 0;
    for (int i = 0; i < parent->childCount() && n < onTop.size(); ++i)
        if (DrawOnTop* d = parent->child(i)->getComponent<DrawOnTop>())
            onTop[n++] = d;
    std::stable_sort(onTop.begin(), onTop.begin() + long(n),
                     [](const DrawOnTop* a, const DrawOnTop* b) { return a->order < b->order; });
    for (size_t i = 0; i < n; ++i)
        moveLast(onTop[i]->object(), *parent);
}

} // namespace game
