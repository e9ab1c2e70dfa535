/*
 * Plays a stored track back through a sprite renderer. reload() fills track_ and sprites_ together
 * from the best ghost's file, and update() then works from memory alone, looking up the pose for
 * the current run time and moving this object to it. A ghost file replaced later therefore shows
 * only after another reload().
 */
#include "game/run/GhostRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgressStore.h"
#include "engine/render/SpriteRenderer.h"
#include "game/run/GhostRecorder.h"
#include "game/run/RunRecord.h"
#include "game/run/RunSettings.h"

#include <system_error>

namespace game {

void GhostRunner::describe(eng::TypeBuilder<GhostRunner>& t)
{
    t.field("GhostRun", &GhostRunner::GhostRun).field("renderer", &GhostRunner::renderer);
    t.readOnly<bool>("hasGhost", [](const GhostRunner& c) { return c.hasGhost(); });
    t.readOnly<int>("poses", [](const GhostRunner& c) { return int(c.track_.poses.size()); });
    t.method("reload", &GhostRunner::reload);
}

void GhostRunner::onCreate()
{
    GhostRun = ghostRunDefault(scene());
}

void GhostRunner::onStart()
{
    if (!renderer)
        renderer = object().getComponent<eng::SpriteRenderer>();
    reload();
}

void GhostRunner::reload()
{
    // Both are emptied first, so each early return below leaves no ghost rather than the previous
    // one.
    track_ = GhostTrack{};
    sprites_.clear();
    const std::filesystem::path& folder = prefs().folder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::exists(folder / GhostRecorder::kBestFile, ec)) {
        show(false);
        return;
    }
    std::string error;
    if (!readGhostFile(folder / GhostRecorder::kBestFile, track_, error)) {
        eng::Log::warning(error);
        show(false);
        return;
    }
    for (const std::string& name : track_.sprites) {
        std::string why;
        // Pushed whatever the load gave, so that sprites_[i] stays the picture of
        // track_.sprites[i]; update() hides the ghost for an empty entry.
        sprites_.push_back(scene().assets().load<eng::Sprite>(name, why));
    }
}

void GhostRunner::show(bool on)
{
    if (eng::SpriteRenderer* r = renderer.get())
        if (r->enabled() != on)
            r->setEnabled(on);
}

void GhostRunner::update()
{
    eng::Vec2 at;
    uint16_t sprite = 0;
    bool mirrored = false;
    // The order matters: sample() sets the sprite index that the next two tests use, and the
    // bounds test must come before the lookup.
    const bool visible = GhostRun && time().timeScale() > 0 &&
                         track_.sample(runSeconds(), at, sprite, mirrored) && sprite < sprites_.size() &&
                         sprites_[sprite];
    show(visible);
    if (!visible)
        return;
    // Only x and y are recorded, so the object keeps its own depth.
    object().setPosition(eng::Vec3(at.x, at.y, object().position().z));
    if (eng::SpriteRenderer* r = renderer.get()) {
        if (r->sprite.get() != sprites_[sprite].get())
            r->sprite = sprites_[sprite];
        r->flipX = mirrored;
    }
}

} // namespace game
