/*
 * Plays tile animations by replacing sprites in the palette of a TileMapRenderer on the same
 * object. slots, frames and durations are parallel lists, and neighbouring entries with the same
 * slot form one looping animation, all driven by one clock.
 */
#include "engine/tiled/TileAnimator.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/TileMapRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

void TileAnimator::describe(TypeBuilder<TileAnimator>& t)
{
    t.field("slots", &TileAnimator::slots);
    t.field("frames", &TileAnimator::frames);
    t.field("durations", &TileAnimator::durations);
}

void TileAnimator::onStart()
{
    renderer_ = object().getComponent<TileMapRenderer>();
    // No frame has this index, so the first update writes each valid slot.
    shown_.assign(frames.size(), size_t(-1));
}

size_t TileAnimator::frameAt(const std::vector<int>& slots, const std::vector<float>& durations, size_t first,
                             float clock)
{
    const size_t n = std::min(slots.size(), durations.size());
    size_t end = first;
    float total = 0;
    while (end < n && slots[end] == slots[first])
        total += std::max(0.0f, durations[end++]);
    // Without any positive duration there is no loop, and fmod by zero would give NaN.
    if (!(total > 0))
        return first;
    // With durations 0.2 and 0.3 and a clock of 0.8, t is 0.3; taking off 0.2 leaves 0.1, and
    // taking off 0.3 goes below zero, so the second frame shows.
    float t = std::fmod(clock, total);
    for (size_t i = first; i < end; ++i) {
        t -= std::max(0.0f, durations[i]);
        if (t < 0)
            return i;
    }
    // Reached only if rounding leaves t at zero or above.
    return end - 1;
}

void TileAnimator::update()
{
    if (!renderer_)
        return;
    clock_ += time().deltaTime();
    const size_t n = std::min({slots.size(), frames.size(), durations.size()});
    for (size_t first = 0; first < n;) {
        const int slot = slots[first];
        const size_t k = frameAt(slots, durations, first, clock_);
        // Only a change of frame writes the palette: the copy reuses the entry's storage, so steady play
        // allocates nothing.
        if (shown_[first] != k && slot >= 0 && size_t(slot) < renderer_->sprites.size()) {
            renderer_->sprites[size_t(slot)] = frames[k];
            shown_[first] = k;
        }
        while (first < n && slots[first] == slot)
            ++first;
    }
}

} // namespace eng
