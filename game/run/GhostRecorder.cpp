/*
 * Samples the hero's renderer into a track held in memory and writes that track to disk. onStart()
 * decides whether the track begins empty or continues from the saved file, update() feeds it, and
 * the pause and destroy hooks both end in save(). Ending the run sets finished_, which stops the
 * sampling but not the saving. File paths come from fileBesideProgress(), and an empty one means
 * that nothing is read or written.
 */
#include "game/run/GhostRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgressStore.h"
#include "engine/render/SpriteRenderer.h"
#include "game/run/RunRecord.h"
#include "game/world/TimerCountdown.h"

#include <system_error>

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
    const std::filesystem::path file = fileBesideProgress(kRunFile);
    std::error_code ec;
    if (isNewRun(prefs())) {
        if (!file.empty())
            std::filesystem::remove(file, ec);
    } else if (!file.empty() && std::filesystem::exists(file, ec)) {
        std::string error;
        if (!readGhostFile(file, track_, error)) {
            // Kept aside rather than written over: the run goes on with a ghost from here.
            eng::Log::warning(error);
            std::filesystem::path aside = file;
            aside += ".damaged";
            // The rename frees the name, so the next save() does not overwrite the damaged file.
            std::filesystem::rename(file, aside, ec);
        }
    }
    // Reserved last, because readGhostFile() assigns a fresh track and could discard room reserved
    // earlier.
    track_.poses.reserve(kReservedPoses);
}

void GhostRecorder::update()
{
    if (finished_ || time().timeScale() == 0)
        return;
    const eng::SpriteRenderer* pic = picture.get();
    if (!pic || !pic->sprite)
        return;
    // The index belongs to this track's own name table; a picture that cannot be entered there
    // costs only this sample.
    uint16_t sprite = 0;
    if (!track_.spriteIndex(pic->sprite.path(), sprite))
        return;
    const eng::Vec3 at = pic->object().position();
    track_.record(runSeconds(), eng::Vec2(at.x, at.y), sprite, pic->flipX);
}

void GhostRecorder::save()
{
    const std::filesystem::path file = fileBesideProgress(kRunFile);
    // With no poses the file already on disk is left as it is.
    if (file.empty() || track_.poses.empty())
        return;
    std::string error;
    if (!writeGhostFile(file, track_, error))
        eng::Log::warning(error);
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
    // Set before the write, so that a failed write still ends the recording.
    finished_ = true;
    const std::filesystem::path file = fileBesideProgress(kBestFile);
    if (file.empty())
        return false;
    std::string error;
    if (!writeGhostFile(file, track_, error)) {
        eng::Log::warning(error);
        return false;
    }
    return true;
}

} // namespace game
