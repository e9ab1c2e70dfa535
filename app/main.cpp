// The desktop entry point of the game.
#include "app/RunGame.h"
#include "game/GameTypes.h"

int main(int argc, char** argv)
{
    // Never change the name: players' progress lives in its folder.
    return app::runGame(argc, argv, {"Emberleap", game::registerGameTypes});
}
