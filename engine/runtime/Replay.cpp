#include "engine/runtime/Replay.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Language.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace eng {
namespace {

constexpr const char* kMagic = "# emberleap replay";
constexpr int kVersion = 1;
const std::string kKeyNames[] = {"Left", "Right", "Up", "Down", "Jump", "Escape", "Submit", "Pause"};
static_assert(std::size(kKeyNames) == size_t(Input::Key::Count));
constexpr const char* kPhases[] = {"down", "move", "up", "cancel"};
// Recordings are text; anything near this is not one.
constexpr std::uintmax_t kMaxReplayBytes = 256u << 20;
// Half a second, so that float sums of the frame times never stretch a write past a second of play.
constexpr float kWriteEverySeconds = 0.5f;

// The shortest text that reads back as the same float.
std::string exact(float v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool readFloat(const std::string& s, float& out)
{
    // The whole text must be used up, so 0.5x is refused. from_chars() also accepts nan and inf,
    // which the last test keeps out.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

} // namespace

// --- recording ---

ReplayRecorder::~ReplayRecorder()
{
    if (fd_ >= 0) {
        writeOut();
        ::close(fd_);
    }
}

// Appends the buffered lines to the file; false (errno set) when the disk failed.
bool ReplayRecorder::writeOut()
{
    for (size_t done = 0; done < buffer_.size();) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            buffer_.clear();
            return false;
        }
        done += size_t(n);
    }
    buffer_.clear();
    return true;
}

bool ReplayRecorder::begin(const std::string& file, ReplayStart start, Engine& engine,
                           const InputScript* script, const std::string& scriptFile, std::string& error)
{
    // The progress as the run finds it: the store's file after a flush, compacted to one line.
    engine.prefs().flush();
    if (engine.prefs().isOpen()) {
        std::ifstream in(engine.prefs().folder() / ProgressStore::kFileName, std::ios::binary);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
            if (!j.is_discarded())
                start.progress = j.dump();
        }
    }
    // Written as it goes under a temporary name, renamed over `file` when the run ends: an older
    // recording there stays whole until then, and a crash leaves the part written so far.
    file_ = file;
    part_ = file + kPartSuffix;
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fd_ = ::open(part_.c_str(), kFlags, 0644);
    if (fd_ < 0 && errno == EEXIST && ::unlink(part_.c_str()) == 0)
        fd_ = ::open(part_.c_str(), kFlags, 0644);
    if (fd_ < 0) {
        error = part_ + ": cannot write the recording (" + std::strerror(errno) + ")";
        return false;
    }
    const std::string scene = start.scene.empty() ? "0" : start.scene;
    buffer_ = std::string(kMagic) + "\nversion " + std::to_string(kVersion) + "\nscene " + scene;
    if (!start.sceneFile.empty())
        buffer_ += "\nscene-file " + start.sceneFile;
    buffer_ += "\nseed " + std::to_string(start.seed) + "\nscreen " + std::to_string(start.width) + " " +
               std::to_string(start.height) + "\nlang " + (start.lang.empty() ? "-" : start.lang) + "\nads " +
               start.ads + "\nprogress " + (start.progress.empty() ? "-" : start.progress) + "\nstart\n";
    if (!writeOut())
        error = part_ + ": cannot write the recording (" + std::strerror(errno) + ")";
    if (!error.empty()) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(part_.c_str());
        return false;
    }
    script_ = script;
    if (script && !scriptFile.empty()) {
        std::ifstream in(scriptFile, std::ios::binary);
        for (std::string l; std::getline(in, l);)
            scriptLines_.push_back(l);
    }
    ui_ = engine.scene().service<PointerListener>();
    engine.scene().setService<PointerListener>(this);
    return true;
}

void ReplayRecorder::line(long long frame, const std::string& text)
{
    buffer_ += std::to_string(frame);
    buffer_ += ' ';
    buffer_ += text;
    buffer_ += '\n';
}

void ReplayRecorder::onPointerEvents(std::span<const PointerEvent> events)
{
    // The frame number is not known here, so the events wait until captureFrame() writes them
    // under its own.
    pending_.insert(pending_.end(), events.begin(), events.end());
    if (ui_)
        ui_->onPointerEvents(events);
}

void ReplayRecorder::captureFrame(Engine& engine, long long frame, float dt)
{
    if (fd_ < 0)
        return;
    if (dt != dt_) {
        line(frame, "dt " + exact(dt));
        dt_ = dt;
    }
    const bool pausing = engine.appPaused() && !paused_;
    if (engine.appPaused() != paused_) {
        paused_ = engine.appPaused();
        line(frame, paused_ ? "pause" : "resume");
    }
    for (const PointerEvent& e : pending_)
        line(frame, "pointer " + std::to_string(e.id) + " " + kPhases[int(e.phase)] + " " +
                        exact(e.position.x) + " " + exact(e.position.y));
    pending_.clear();
    const Input& in = engine.input();
    for (size_t k = 0; k < size_t(Input::Key::Count); ++k) {
        const Input::Key key = Input::Key(k);
        const bool held = in.keyHeld(key), down = in.keyDown(key), up = in.keyUp(key);
        const std::string& name = kKeyNames[k];
        // Presses and releases within one frame are kept in the only order they can have come in.
        if (held_[k]) {
            if (up) {
                line(frame, "release " + name);
                if (down) {
                    line(frame, "hold " + name);
                    if (!held)
                        line(frame, "release " + name);
                }
            }
        } else if (down) {
            line(frame, "hold " + name);
            if (up) {
                line(frame, "release " + name);
                if (held)
                    line(frame, "hold " + name);
            }
        }
        held_[k] = held;
    }
    if (in.stick() != stick_) {
        stick_ = in.stick();
        line(frame, "stick " + exact(stick_.x) + " " + exact(stick_.y));
    }
    if (script_) {
        const auto& actions = script_->actions();
        while (scriptNext_ < actions.size() && actions[scriptNext_].frame <= frame) {
            const ScriptAction& a = actions[scriptNext_++];
            using K = ScriptAction::Kind;
            const bool direct = a.kind == K::Press || a.kind == K::Unpress || a.kind == K::Set ||
                                a.kind == K::Call || a.kind == K::PrefInt || a.kind == K::PrefFloat;
            if (direct && a.line >= 1 && size_t(a.line) <= scriptLines_.size()) {
                buffer_ += scriptLines_[size_t(a.line - 1)];
                buffer_ += '\n';
            }
        }
    }
    // Out at least once a second of play (and when the app goes to the background, where a phone
    // may end it), each time up to a whole frame that says so: a crash keeps all but the last second.
    sinceWrite_ += dt;
    if (!failed_ && (sinceWrite_ >= kWriteEverySeconds || pausing)) {
        line(frame, "done");
        writeOut();
        sinceWrite_ = 0;
    }
}

bool ReplayRecorder::finish(long long lastFrame, std::string& error)
{
    if (fd_ < 0)
        return true;
    line(lastFrame, "end");
    bool ok = writeOut() && !failed_ && ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && ::rename(part_.c_str(), file_.c_str()) == 0;
    if (!ok)
        error = file_ + ": the recording could not be written completely (" + std::strerror(errno) +
                "); what was written is in " + part_;
    return ok;
}

// --- playing back ---

ReplayPlayer::~ReplayPlayer()
{
    // Set only by makeProgressFolder(), so a player that made no folder removes nothing. The error
    // code form keeps a failed removal from throwing in a destructor.
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

bool ReplayPlayer::load(const std::string& file, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > kMaxReplayBytes) {
        error = file + ": not a readable recording";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file, error);
}

bool ReplayPlayer::parse(const std::string& text, const std::string& file, std::string& error)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text, at, end - at);
        at = end + 1;
    }
    // A recording cut short (a crash) has no "end": it plays up to its last whole write, the last
    // "done" line; anything after it may be half a frame.
    size_t count = lines.size();
    long long cutAt = 0;
    auto isOwn = [](const std::string& text, const char* action) {
        const size_t sp = text.find(' ');
        return sp != std::string::npos && text.compare(sp + 1, std::string::npos, action) == 0 &&
               text.find_first_not_of("0123456789") == sp;
    };
    if (std::none_of(lines.begin(), lines.end(), [&](const std::string& t) { return isOwn(t, "end"); })) {
        while (count > 0 && !isOwn(lines[count - 1], "done"))
            --count;
        if (count > 0)
            std::from_chars(lines[count - 1].data(), lines[count - 1].data() + lines[count - 1].size(),
                            cutAt);
    }
    size_t next = 0;
    auto getLine = [&](std::string& out) {
        if (next >= count)
            return false;
        out = lines[next++];
        return true;
    };
    std::string l;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    if (!getLine(l) || (++lineNo, l != kMagic))
        return fail("not an emberleap recording");
    bool started = false;
    while (!started && getLine(l)) {
        ++lineNo;
        const size_t sp = l.find(' ');
        const std::string key = l.substr(0, sp), value = sp == std::string::npos ? "" : l.substr(sp + 1);
        if (key == "version") {
            if (value != std::to_string(kVersion))
                return fail("recording version " + value + " is not known (expected " +
                            std::to_string(kVersion) + ")");
        } else if (key == "scene") {
            start_.scene = value;
        } else if (key == "seed") {
            auto r = std::from_chars(value.data(), value.data() + value.size(), start_.seed);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size())
                return fail("seed expects a whole number");
        } else if (key == "screen") {
            std::vector<std::string> w = words(value);
            float fw = 0, fh = 0;
            if (w.size() != 2 || !readFloat(w[0], fw) || !readFloat(w[1], fh) || fw < 64 || fh < 64 ||
                fw > 16384 || fh > 16384)
                return fail("screen expects WIDTH HEIGHT in pixels");
            start_.width = int(fw);
            start_.height = int(fh);
        } else if (key == "scene-file") {
            start_.sceneFile = value;
        } else if (key == "lang") {
            start_.lang = value == "-" ? "" : value;
            if (!start_.lang.empty() && twoLetterLanguageCode(start_.lang).empty())
                return fail("lang expects a two-letter language code such as ru or en, got \"" + value +
                            "\"");
        } else if (key == "ads") {
            if (value != "ready" && value != "never" && value != "fail")
                return fail("ads expects ready, never or fail");
            start_.ads = value;
        } else if (key == "progress") {
            start_.progress = value == "-" ? "" : value;
            if (!start_.progress.empty() &&
                nlohmann::json::parse(start_.progress, nullptr, false).is_discarded())
                return fail("the recorded progress is not JSON");
        } else if (key == "start") {
            started = true;
        } else if (!l.empty()) {
            return fail("unknown header line \"" + key + "\"");
        }
    }
    if (!started)
        return fail("the recording has no \"start\" line");
    // The body: our own actions here, the input script's in a script of the same line numbers.
    std::string scriptText(size_t(lineNo), '\n');
    bool ended = false;
    while (getLine(l)) {
        ++lineNo;
        std::vector<std::string> w = words(l);
        long long frame = 0;
        const bool mine = w.size() >= 2 && (w[1] == "dt" || w[1] == "stick" || w[1] == "pointer" ||
                                            w[1] == "done" || w[1] == "end");
        if (!mine) {
            scriptText += l + "\n";
            continue;
        }
        scriptText += "\n";
        auto r = std::from_chars(w[0].data(), w[0].data() + w[0].size(), frame);
        if (r.ec != std::errc() || r.ptr != w[0].data() + w[0].size() || frame < 1)
            return fail("expected a frame number from 1");
        if (ended)
            return fail("nothing may follow \"end\"");
        if (frame < last_)
            return fail("frames must not go back");
        last_ = frame;
        if (w[1] == "dt") {
            float dt = 0;
            if (w.size() != 3 || !readFloat(w[2], dt) || !(dt > 0) || dt > 1)
                return fail("dt expects seconds between 0 and 1");
            dt_[frame] = dt;
        } else if (w[1] == "stick") {
            Vec2 s;
            if (w.size() != 4 || !readFloat(w[2], s.x) || !readFloat(w[3], s.y) || std::fabs(s.x) > 1 ||
                std::fabs(s.y) > 1)
                return fail("stick expects X Y from -1 to 1");
            stick_[frame] = s;
        } else if (w[1] == "pointer") {
            PointerAt p{frame, {}};
            int phase = -1;
            for (int i = 0; i < 4; ++i)
                if (w.size() == 6 && w[3] == kPhases[i])
                    phase = i;
            auto id = w.size() == 6 ? std::from_chars(w[2].data(), w[2].data() + w[2].size(), p.event.id)
                                    : std::from_chars_result{nullptr, std::errc::invalid_argument};
            if (phase < 0 || id.ec != std::errc() || p.event.id < 0 || !readFloat(w[4], p.event.position.x) ||
                !readFloat(w[5], p.event.position.y))
                return fail("pointer expects ID down|move|up|cancel X Y");
            p.event.phase = PointerEvent::Phase(phase);
            pointers_.push_back(p);
        } else {
            if (w.size() != 2)
                return fail(w[1] + " takes nothing after it");
            ended = w[1] == "end";
        }
    }
    if (!ended && cutAt == 0)
        return fail("the recording is cut short (no \"end\" line, no whole frame)");
    if (!ended) {
        last_ = cutAt;
        cutShort_ = true;
        Log::warning(file + ": the recording is cut short (no \"end\" line); it plays up to frame " +
                     std::to_string(cutAt) + ", its last whole frame");
    }
    if (dt_.empty() || dt_.begin()->first != 1)
        return fail("the recording has no frame time for frame 1");
    return script_.parse(scriptText, file, error);
}

bool ReplayPlayer::makeProgressFolder(std::filesystem::path& folder, std::string& error)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for the replay's progress (" + ec.message() + ")";
        return false;
    }
    // The process number keeps replays that run at the same time out of each other's folder.
    folder_ = base / ("emberleap-replay-" + std::to_string(::getpid()));
    // create_directories() returns false for a folder that exists already, so a leftover with the
    // same number must go first; its old progress goes with it.
    std::filesystem::remove_all(folder_, ec);
    if (!std::filesystem::create_directories(folder_, ec)) {
        error = folder_.string() + ": cannot make the replay's progress folder (" + ec.message() + ")";
        // Forgets the path, so the destructor does not try to remove a folder that was not made.
        folder_.clear();
        return false;
    }
    // A run recorded without progress gets an empty folder. If the write fails, folder_ stays set
    // and the destructor clears up.
    if (!start_.progress.empty()) {
        std::ofstream out(folder_ / "progress.json", std::ios::binary);
        out << start_.progress << '\n';
        if (!out) {
            error = folder_.string() + ": cannot write the replay's progress";
            return false;
        }
    }
    folder = folder_;
    return true;
}

float ReplayPlayer::frameTime(long long frame) const
{
    // Finds the first change after the frame and steps back to the one in force: with entries at 1
    // and 50, frame 49 uses the first and frame 50 the second.
    auto it = dt_.upper_bound(frame);
    return it == dt_.begin() ? 0.02f : std::prev(it)->second;
}

void ReplayPlayer::apply(Engine& engine, long long frame)
{
    // All pointer events due by now go out as one batch, in recorded order, before the stick and
    // the script's actions.
    batch_.clear();
    while (nextPointer_ < pointers_.size() && pointers_[nextPointer_].frame <= frame)
        batch_.push_back(pointers_[nextPointer_++].event);
    if (!batch_.empty())
        if (PointerListener* l = engine.scene().service<PointerListener>())
            l->onPointerEvents(batch_);
    // Looked up by the exact frame, unlike the pointers, so the caller must not skip frames or a
    // stick change is missed.
    if (auto it = stick_.find(frame); it != stick_.end())
        engine.input().setStick(it->second);
    script_.apply(engine, frame);
}

// --- pacing ---

bool ReplayPacer::wait(float seconds)
{
    // Returns true when the caller should draw and false when it should go straight on to the next
    // game frame.
    const Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        due_ = lastDraw_ = now;
    }
    // Added to the last due time and not to now, so errors in sleeping do not build up: 0.02 s at
    // speed 2 moves it by 10 ms.
    due_ +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(seconds) / speed_));
    if (now < due_) {
        std::this_thread::sleep_until(due_);
        lastDraw_ = Clock::now();
        return true;
    }
    // Behind: draw now and then so the window stays alive, and catch up on the game frames.
    if (now - lastDraw_ > std::chrono::milliseconds(100)) {
        lastDraw_ = now;
        return true;
    }
    return false;
}

} // namespace eng
