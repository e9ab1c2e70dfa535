#pragma once
// What the desktop entry point (main.cpp) starts: the app's name and its component types. Each
// executable links one definition: the game's (GameSetup.cpp), or the tests' own with their fixture
// components (tests/support/FixtureSetup.cpp).
namespace eng {
class TypeRegistry;
}

namespace app {

// Names the player's progress folder (SDL's preference folder <kAppName>/<kAppName>).
extern const char* const kAppName;
// Adds the app's component types to the engine's registry.
void registerAppTypes(eng::TypeRegistry& types);

} // namespace app
