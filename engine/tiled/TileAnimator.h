#pragma once
// Plays a tile layer's animated tiles (Tiled's tile animations): each animated palette entry of the
// TileMapRenderer on the same object shows its frames in turn, on game time, looping.
//
// Data: "slots" (per frame: the 0-based palette index it animates; the frames of one entry are
// consecutive), "frames" (sprite asset paths), "durations" (seconds per frame).
#include "engine/core/Describe.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace eng {

class TileMapRenderer;

class TileAnimator : public Component {
    EMBER_COMPONENT(TileAnimator)
public:
    std::vector<int> slots;
    std::vector<Asset<Sprite>> frames;
    std::vector<float> durations;

    void onStart() override;
    void update() override;

    // The frame (index into `frames`) that the entry starting at frame `first` shows at `clock`.
    static size_t frameAt(const std::vector<int>& slots, const std::vector<float>& durations, size_t first,
                          float clock);

    static void describe(TypeBuilder<TileAnimator>& t);

private:
    TileMapRenderer* renderer_ = nullptr; // on the same object: lives as long as this component
    std::vector<size_t> shown_;           // per entry (by its first frame): the frame shown, or npos
    float clock_ = 0;
};

} // namespace eng
