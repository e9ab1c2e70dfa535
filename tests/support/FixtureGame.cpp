// The game with the test fixtures' own components (DemoTicker): scenarios run fixture scenes with it.
#include "app/RunGame.h"
#include "engine/core/Reflection.h"
#include "game/GameTypes.h"
#include "support/DemoTicker.h"

int main(int argc, char** argv)
{
    auto types = [](eng::TypeRegistry& registry) {
        game::registerGameTypes(registry);
        registry.add<test::DemoTicker>();
    };
    return app::runGame(argc, argv, {"EmberleapTests", types});
}
