#pragma once
// SIGINT or SIGTERM asked the app to quit. The one flag a signal handler may set: the frame loop ends
// after its frame, and long work between frames (a scene load) stops early, so that the app quits
// within a second, saving what any quit saves.
namespace eng {

// Called from the signal handler only (async-signal-safe).
void noteQuitSignal() noexcept;
bool quitSignalled() noexcept;

} // namespace eng
