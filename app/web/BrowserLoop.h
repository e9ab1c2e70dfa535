#pragma once
// The browser's frame loop: the page calls `frame` once for each of its animation frames, until it
// returns false; then `finish` runs once. Never returns: the caller's locals stay alive meanwhile
// (emscripten leaves the caller's stack in place).
#include <emscripten.h>

namespace app {

template <class Frame, class Finish> void runBrowserLoop(Frame& frame, Finish& finish)
{
    struct Loop {
        Frame* frame;
        Finish* finish;
    };
    Loop loop{&frame, &finish};
    emscripten_set_main_loop_arg(
        [](void* arg) {
            Loop* l = static_cast<Loop*>(arg);
            if (!(*l->frame)()) {
                emscripten_cancel_main_loop();
                (*l->finish)();
            }
        },
        &loop, 0, 1);
}

} // namespace app
