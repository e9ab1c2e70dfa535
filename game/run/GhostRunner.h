#pragma once
// The ghost of the best climb: a translucent copy of the hero that replays "ghost.bin" (written by
// GhostRecorder) in step with the run clock. Hidden while the game is paused (time scale 0), when
// switched off, and where the best climb had already ended. A damaged file is reported once and
// ignored: no ghost, nothing else touched.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"
#include "engine/render/Sprite.h"
#include "game/run/GhostTrack.h"

#include <vector>

namespace eng {
class SpriteRenderer;
}

namespace game {

class GhostRunner : public eng::Component {
    EMBER_COMPONENT(GhostRunner)
public:
    bool GhostRun = true;                   // the switch; its default comes from ghostRunDefault()
    eng::Ref<eng::SpriteRenderer> renderer; // empty: the one on this object

    void onCreate() override;
    void onStart() override;
    void update() override;

    bool hasGhost() const { return !track_.poses.empty(); }
    // Reads the ghost file again (after a finished run replaced it).
    void reload();

    static void describe(eng::TypeBuilder<GhostRunner>& t);

private:
    void show(bool on);

    GhostTrack track_;
    std::vector<eng::Asset<eng::Sprite>> sprites_;
};

} // namespace game
