#pragma once
// A tiny demonstration component for test fixtures (not part of the game): every `interval` seconds of game
// time a routine adds 1 to the progress key `key` and moves the first active object tagged `targetTag` up by
// `step`.
#include "engine/core/Describe.h"

#include <string>

namespace test {

class DemoTicker : public eng::Component {
    EMBER_COMPONENT(DemoTicker)
public:
    float interval = 0.5f;
    std::string key = "DemoTicks";
    std::string targetTag = "Target";
    float step = 1;
    int ticks = 0;

    void onStart() override;
    // Starts one more independent ticking run.
    eng::Routine Tick();
    void ResetTicks();

    static void describe(eng::TypeBuilder<DemoTicker>& t)
    {
        t.field("interval", &DemoTicker::interval);
        t.field("key", &DemoTicker::key);
        t.field("targetTag", &DemoTicker::targetTag);
        t.field("step", &DemoTicker::step);
        t.field("ticks", &DemoTicker::ticks);
        t.method("Tick", &DemoTicker::Tick);
        t.method("ResetTicks", &DemoTicker::ResetTicks);
    }
};

} // namespace test
