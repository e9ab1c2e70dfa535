#pragma once
// The phases of one frame, in the order they run. This is the one place that says what each phase
// does; comments elsewhere name a phase as FramePhase::Name.
//
//   Events      The app's frontend feeds the platform's events into the engine: keys, pads, the pointer
//               (the UI's controls handle presses at once), app pause/resume and quit; then an input
//               script's or a replay's actions of the frame. Axes advance. (app, Frontend::pollEvents)
//   Time        The scene's clock advances by the frame's real seconds, scaled.
//   Start       onStart for every component that has not started, before its first physics step.
//   Physics     Zero or more fixed steps; each runs every component's physicsUpdate, then each scene
//               system's physicsStep (the physics world steps and delivers its contact events), then
//               onStart for what the step created.
//   Update      Every component's update.
//   Routines    Timed routines whose wait has passed resume.
//   Animate     Animators and particles advance in game time (nothing moves at time scale 0).
//   Late        Every component's lateUpdate.
//   EndOfFrame  Deferred destruction, each scene system's endOfFrame, then a pending scene change.
//   Draw        The frontend draws the scene; drawing changes no scene state. (Frontend::draw)
//
// The Scene runs Time to EndOfFrame (Scene::runFrame); the app adds Events and Draw around it.
namespace eng {

enum class FramePhase { Events, Time, Start, Physics, Update, Routines, Animate, Late, EndOfFrame, Draw };

// "events", "time", "start", "physics", "update", "routines", "animate", "late", "end-of-frame", "draw".
const char* framePhaseName(FramePhase phase);

} // namespace eng
