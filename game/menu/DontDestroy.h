#pragma once
// Keeps its object alive across scene loads. Only one such object lives: a newer one (a scene that
// brings its own) replaces the one that survived, so the newest wins.
#include "engine/core/Describe.h"

namespace game {

class DontDestroy : public eng::Component {
    EMBER_COMPONENT(DontDestroy)
public:
    static eng::Ref<DontDestroy> instance; // the live one, or empty

    void onCreate() override;
    void onDestroy() override;

    static void describe(eng::TypeBuilder<DontDestroy>& t);
};

} // namespace game
