#pragma once
// The benchmark's room: about 400 solid tiles merged into rectangles, a hero, 20 loose bodies and 10
// trigger zones, built twice: through the engine's physics layer and straight on Box2D, so the two
// figures differ only by what the layer adds.
#include "engine/core/Math.h"

#include <vector>

namespace bench {

struct Rect {
    eng::Vec2 center;
    eng::Vec2 size;
};

struct RoomPlan {
    int tileCount = 0;
    std::vector<Rect> solids;   // merged tiles
    std::vector<Rect> triggers; // 10 zones
    eng::Vec2 hero;
    std::vector<eng::Vec2> loose;  // 20 bodies
    std::vector<eng::Vec2> probes; // 10,000 probe centres
    eng::Vec2 roomMin, roomMax;
};

// The same room every time.
RoomPlan makeRoomPlan();

} // namespace bench
