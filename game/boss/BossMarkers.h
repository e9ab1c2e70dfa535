#pragma once
// Two components without behaviour: the lair's boss object carries `BigCatHeroScript` and the boss's
// idle animation state names `CatBossIdle`, so the scene and the state machine can refer to them.
#include "engine/core/Describe.h"

namespace game {

class BigCatHeroScript : public eng::Component {
    EMBER_COMPONENT(BigCatHeroScript)
public:
    // Its first-frame and per-frame handlers are the base's, which do nothing.
    static void describe(eng::TypeBuilder<BigCatHeroScript>&) {}
};

class CatBossIdle : public eng::Component {
    EMBER_COMPONENT(CatBossIdle)
public:
    static void describe(eng::TypeBuilder<CatBossIdle>&) {}
};

} // namespace game
