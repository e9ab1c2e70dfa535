#include "engine/core/QuitSignal.h"

#include <csignal>

namespace eng {
namespace {
volatile std::sig_atomic_t gQuitSignal = 0;
} // namespace

void noteQuitSignal() noexcept
{
    gQuitSignal = 1;
}

bool quitSignalled() noexcept
{
    return gQuitSignal != 0;
}

} // namespace eng
