#pragma once
// Recording a run's input (--record FILE) and playing it back (--replay FILE).
//
// A recording is a text file: a header naming what the run started from (scene, seed, screen,
// language, advert mode and the progress as it stood), then one action a line, "FRAME ACTION ARGS",
// in the input script's own words (hold, release, pause, resume, press, unpress, set, call,
// pref.int, pref.float) plus four of its own:
//   dt SECONDS          the frame time from this frame on (the shortest text that reads back exactly)
//   stick X Y           the gamepad stick from this frame on
//   pointer ID PHASE X Y  a pointer event (down, move, up, cancel) in screen pixels
//   done                everything up to this frame is written (at least once a second of play)
//   end                 the last frame of the run
// The header may also name the scene's file as the recording run resolved it ("scene-file FILE"): a
// replay whose scene resolves to another file is refused.
// A recording is written as it goes to "FILE.part" and renamed to FILE when the run ends, so that an
// older recording at FILE stays whole until then. A recording cut short by a crash (no "end") plays up
// to its last "done" frame, with one line saying so.
// Because the engine is deterministic under a fixed frame time and seed, the same actions on the
// same start give the same run, frame for frame; a window's varying frame times are kept per frame.
// A replay never touches the player's progress: it runs on a private copy of the recorded progress.
//
// Known limit: what a script does without going through input (set, call, pref.*) is kept only when
// it came from the --input script of the recording run.
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/runtime/InputScript.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace eng {

class Engine;

struct ReplayStart {
    std::string scene;
    std::string sceneFile; // the scene's file as the recording run resolved it; empty: not said
    uint64_t seed = 1;
    int width = 1280, height = 720;
    std::string lang; // empty: the device's
    std::string ads = "ready";
    std::string progress; // the progress file's JSON on one line; empty: an empty store
};

class ReplayRecorder : public PointerListener {
public:
    ~ReplayRecorder() override;
    // Starts the file; the progress is taken from the engine's store as it stands. Also puts itself
    // between the window and the UI to hear pointer events. False with one line.
    bool begin(const std::string& file, ReplayStart start, Engine& engine, const InputScript* script,
               const std::string& scriptFile, std::string& error);
    static constexpr const char* kPartSuffix = ".part";
    bool recording() const { return fd_ >= 0; }
    // After the frame's platform events and script actions, before the frame runs.
    void captureFrame(Engine& engine, long long frame, float dt);
    // Writes the end line, syncs and closes the file and renames it over FILE; false with one line when
    // the disk failed (the part written stays as FILE.part).
    bool finish(long long lastFrame, std::string& error);

    void onPointerEvents(std::span<const PointerEvent> events) override;

private:
    void line(long long frame, const std::string& text);
    bool writeOut();

    int fd_ = -1;
    std::string buffer_;   // lines not written yet
    float sinceWrite_ = 0; // seconds of play since the last write
    bool failed_ = false;
    std::string file_, part_;
    PointerListener* ui_ = nullptr;
    long long frame_ = 0; // the frame whose platform events are arriving
    std::vector<PointerEvent> pending_;
    std::array<bool, size_t(Input::Key::Count)> held_{};
    Vec2 stick_{0, 0};
    float dt_ = -1;
    bool paused_ = false;
    const InputScript* script_ = nullptr;
    std::vector<std::string> scriptLines_;
    size_t scriptNext_ = 0;
};

class ReplayPlayer {
public:
    // Reads a recording; false with one line naming the file and the line.
    bool load(const std::string& file, std::string& error);
    // The same for a recording's text; `file` names it in the messages.
    bool parse(const std::string& text, const std::string& file, std::string& error);
    const ReplayStart& start() const { return start_; }
    long long lastFrame() const { return last_; }
    // The recording has no "end": it plays up to its last whole frame (said at load).
    bool isCutShort() const { return cutShort_; }
    // Makes a private folder holding the recorded progress (removed by the destructor); its path.
    bool makeProgressFolder(std::filesystem::path& folder, std::string& error);
    ~ReplayPlayer();

    // The frame's recorded input, in place of the player's; frames count from 1.
    void apply(Engine& engine, long long frame);
    // The frame time the recording ran this frame with.
    float frameTime(long long frame) const;

private:
    struct PointerAt {
        long long frame;
        PointerEvent event;
    };
    ReplayStart start_;
    InputScript script_;
    std::map<long long, float> dt_;   // from this frame on
    std::map<long long, Vec2> stick_; // from this frame on
    std::vector<PointerAt> pointers_;
    size_t nextPointer_ = 0;
    std::vector<PointerEvent> batch_;
    long long last_ = 0;
    bool cutShort_ = false;
    std::filesystem::path folder_;
};

// Holds a replay to its speed in a window: frames of `seconds` each shown in seconds / speed of real
// time. Returns whether the frame should be drawn (a replay that falls behind skips drawings, never
// game frames).
class ReplayPacer {
public:
    explicit ReplayPacer(float speed) : speed_(speed) {}
    bool wait(float seconds);

private:
    using Clock = std::chrono::steady_clock;
    float speed_;
    bool started_ = false;
    Clock::time_point due_, lastDraw_;
};

} // namespace eng
