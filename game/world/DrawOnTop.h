#pragma once
// Keeps the panels that must never be covered drawn over every other child of their canvas, the
// ones a scene adds to the canvas after the canvas's own children included (the dialogue panel, the
// crystal counter, the caption). Among themselves they keep the order of `order`, higher over lower:
// the pause panel, the exit panel, then the screens that end a stretch of play (the black fade, the
// death screen, the final statistics). Each time one of them starts, all of them move after their
// other siblings in that order.
#include "engine/core/Describe.h"

namespace game {

class DrawOnTop : public eng::Component {
    EMBER_COMPONENT(DrawOnTop)
public:
    int order = 0; // higher is drawn over lower

    void onStart() override;

    static void describe(eng::TypeBuilder<DrawOnTop>& t);
};

} // namespace game
