#pragma once
// The game's --help text and --version line (the man page is made from the help text at build time).
namespace app {

const char* helpText();
// "emberleap 0.1.0"
const char* versionLine();

} // namespace app
