#pragma once
// Records the ghost of the climb in progress: the hero's picture (position, sprite, mirroring) at
// each step of the run clock, kept in "ghost-run.bin" beside the progress when the app pauses or
// the world unloads, so that a run over deaths, restarts and Continue is one track. A new run (the
// clock at 0:00 when the world loads) starts an empty track. When a finished run becomes the best,
// keepAsBest() makes its track the ghost ("ghost.bin") that GhostRunner plays. A damaged track of the
// run in progress is reported and kept aside as "ghost-run.bin.damaged-<n>"; the track starts again.
// One that cannot be read is left untouched and tried again at the next save; nothing is written
// while it, or the progress, cannot be read (the track waits in memory).
#include "engine/core/Describe.h"
#include "engine/platform/KeptFile.h"
#include "game/run/GhostTrack.h"

#include <filesystem>

namespace eng {
class SpriteRenderer;
}

namespace game {

class GhostRecorder : public eng::Component {
    EMBER_COMPONENT(GhostRecorder)
public:
    static constexpr const char* kRunFile = "ghost-run.bin";
    static constexpr const char* kBestFile = "ghost.bin";

    eng::Ref<eng::SpriteRenderer> picture; // empty: "Picture" under the object tagged "Player"

    void onStart() override;
    void update() override;
    void onAppPause(bool paused) override;
    void onDestroy() override;

    // The run ended: nothing more is recorded.
    void finish() { finished_ = true; }
    // Ends the run and writes its track as the best climb's ghost; false (said in the log) when it
    // cannot.
    bool keepAsBest();
    const GhostTrack& track() const { return track_; }
    // The folder's file of that name; empty when the progress lives in memory only.
    std::filesystem::path fileBesideProgress(const char* name) const;

    static void describe(eng::TypeBuilder<GhostRecorder>& t);

private:
    void readRunFile();
    void save();

    GhostTrack track_;
    eng::KeptFile runFile_, bestFile_;
    size_t recordedFrom_ = 0; // the first pose this session recorded
    bool unreadable_ = false; // the run's file exists but could not be read
    bool finished_ = false;   // the run ended: nothing more is recorded
};

} // namespace game
