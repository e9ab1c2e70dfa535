#include "game/run/GhostRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgressStore.h"
#include "engine/render/SpriteRenderer.h"
#include "game/run/RunRecord.h"
#include "game/run/SideFile.h"
#include "game/world/TimerCountdown.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// An hour of climbing at the sampling step: the buffer never grows during a normal run.
constexpr size_t kReservedPoses = 36000;
} // namespace

void GhostRecorder::describe(eng::TypeBuilder<GhostRecorder>& t)
{
    t.field("picture", &GhostRecorder::picture);
    t.readOnly<int>("poses", [](const GhostRecorder& c) { return int(c.track_.poses.size()); });
    t.method("keepAsBest", &GhostRecorder::keepAsBest);
}

// Callers test for the empty path, since joining the name to an empty folder would give a file in
// the working directory.
std::filesystem::path GhostRecorder::fileBesideProgress(const char* name) const
{
    const std::filesystem::path& folder = prefs().folder();
    return folder.empty() ? std::filesystem::path() : folder / name;
}

void GhostRecorder::onStart()
{
    if (!picture)
        if (eng::Object* hero = scene().findWithTag("Player"))
            if (eng::Object* pic = hero->find("Picture"))
                picture = pic->getComponent<eng::SpriteRenderer>();
    if (!prefs().folder().empty()) {
        runFile_ = eng::KeptFile(fileBesideProgress(kRunFile), "ghost of the climb", prefs().files());
        bestFile_ = eng::KeptFile(fileBesideProgress(kBestFile), "ghost", prefs().files());
    }
    // While the progress cannot be read the store may look like a new run: the track is kept.
    if (prefs().isLoaded() && isNewRun(prefs())) {
        if (runFile_.isSet())
            prefs().files().unlink(runFile_.path().c_str());
    } else {
        readRunFile();
    }
    track_.poses.reserve(kReservedPoses);
}

// Reads the run's track from its file; a track already recorded this session (the file could not be
// read when it began) keeps its own poses, the file's go before them.
void GhostRecorder::readRunFile()
{
    if (!runFile_.isSet())
        return;
    GhostTrack disk;
    std::string why;
    auto decode = [&](const std::string& bytes, std::string& reason) {
        return decodeGhostTrack(bytes, disk, reason);
    };
    const SideFileState state = readSideFile(runFile_, kMaxGhostFileBytes, decode, why);
    if (state == SideFileState::Unreadable) {
        if (!unreadable_)
            eng::Log::warning(runFile_.path().string() + ": cannot read the ghost of the climb (" + why +
                              "); left it untouched, recording in memory and trying again");
        unreadable_ = true;
        return;
    }
    if (unreadable_)
        eng::Log::info(runFile_.path().string() + ": the ghost of the climb can be read again");
    const bool merge = unreadable_;
    unreadable_ = false;
    if (state == SideFileState::Damaged) {
        // Kept aside rather than written over: the run goes on with a ghost from here.
        eng::Log::warning(runFile_.keepAside(why));
    } else if (state == SideFileState::Good) {
        if (merge)
            track_.putBefore(disk, recordedFrom_);
        else
            track_ = std::move(disk);
    }
}

void GhostRecorder::update()
{
    if (finished_ || time().timeScale() == 0)
        return;
    const eng::SpriteRenderer* pic = picture.get();
    if (!pic || !pic->sprite)
        return;
    uint16_t sprite = 0;
    if (!track_.spriteIndex(pic->sprite.path(), sprite))
        return;
    const eng::Vec3 at = pic->object().position();
    if (track_.poses.empty())
        recordedFrom_ = size_t(std::max(0.0, std::floor(double(runSeconds()) * 1000.0 / track_.stepMs)));
    track_.record(runSeconds(), eng::Vec2(at.x, at.y), sprite, pic->flipX);
}

// Not while the progress cannot be read (nothing derived from it is rewritten then) nor while the
// track's own file cannot be: the track waits in memory.
void GhostRecorder::save()
{
    if (!runFile_.isSet() || track_.poses.empty() || !prefs().isLoaded())
        return;
    if (unreadable_)
        readRunFile();
    if (!unreadable_)
        runFile_.replace(encodeGhostTrack(track_));
}

void GhostRecorder::onAppPause(bool)
{
    save();
}

void GhostRecorder::onDestroy()
{
    save();
}

bool GhostRecorder::keepAsBest()
{
    finished_ = true;
    if (!bestFile_.isSet())
        return false;
    if (!prefs().isLoaded()) {
        eng::Log::warning("the progress cannot be read, so the best climb is not known: " +
                          bestFile_.path().string() + " is left as it is");
        return false;
    }
    return bestFile_.replace(encodeGhostTrack(track_));
}

} // namespace game
