#pragma once
// Hides its object when it is created unless the developers' tools are on (debug builds, or
// --debug-panel), so a player never sees a developer's panel.
#include "engine/core/Describe.h"

namespace game {

class DeveloperOnly : public eng::Component {
    EMBER_COMPONENT(DeveloperOnly)
public:
    void onCreate() override;

    static void describe(eng::TypeBuilder<DeveloperOnly>&) {}
};

} // namespace game
