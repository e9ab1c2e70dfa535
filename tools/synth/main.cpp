// emberleap_synth: bakes a sound recipe into a WAV clip, or prints what recipes render to.
//   emberleap_synth RECIPE.json OUT.wav      bake one recipe
//   emberleap_synth --stats RECIPE.json...   render and print length, peak and loudness, write nothing
// Exit status: 0 done, 1 bad recipe or failed write (one line on stderr), 2 bad command line.
#include "RecipeError.h"
#include "RecipeParser.h"
#include "Renderer.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: emberleap_synth RECIPE.json OUT.wav | emberleap_synth --stats RECIPE.json...";

// Full scale, 1.0, is 0 dB and 0.5 is about -6 dB. Silence gets a fixed -120 because the logarithm
// of 0 is minus infinity.
double decibels(double level)
{
    return level > 0.0 ? 20.0 * std::log10(level) : -120.0;
}

void printStats(const std::string& path, const synth::Recipe& recipe, const std::vector<float>& samples)
{
    double peak = 0.0;
    double energy = 0.0;
    for (float sample : samples) {
        peak = std::max(peak, static_cast<double>(std::abs(sample)));
        // Summed in double, as a long clip adds up many tiny squares that a float total would
        // round away.
        energy += static_cast<double>(sample) * sample;
    }
    // An empty clip would otherwise divide by zero.
    const double rms = samples.empty() ? 0.0 : std::sqrt(energy / static_cast<double>(samples.size()));
    // The size is worked out, not measured: a 44-byte header plus two bytes per sample, so 1000
    // samples give 2044 bytes.
    std::printf("%-24s %-6s %7.3f s %-4s peak %6.1f dBFS  rms %6.1f dBFS  %8zu bytes\n",
                std::filesystem::path(path).stem().string().c_str(),
                std::holds_alternative<synth::TuneRecipe>(recipe) ? "tune" : "effect",
                static_cast<double>(samples.size()) / synth::kSampleRate,
                synth::isLooping(recipe) ? "loop" : "", decibels(peak), decibels(rms),
                44 + 2 * samples.size());
}

} // namespace

int main(int argc, char** argv)
{
    // "--stats" without a recipe does not match here and ends in the usage message below.
    if (argc >= 3 && std::strcmp(argv[1], "--stats") == 0) {
        int status = 0;
        for (int i = 2; i < argc; ++i) {
            // Catching inside the loop lets the remaining recipes print after a bad one, while the
            // status stays 1.
            try {
                const synth::Recipe recipe = synth::loadRecipe(argv[i]);
                printStats(argv[i], recipe, synth::renderRecipe(recipe));
            } catch (const synth::RecipeError& error) {
                std::fprintf(stderr, "%s\n", error.what());
                status = 1;
            }
        }
        return status;
    }
    // A leading dash is refused so that a mistyped option is not opened as a recipe.
    if (argc != 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    try {
        const synth::Recipe recipe = synth::loadRecipe(argv[1]);
        // Rendering, conversion and encoding all finish before the write begins, so a recipe that
        // throws leaves the output path alone. Write failures come back as text, empty on success,
        // instead of an exception.
        const std::string error = synth::writeFileAtomically(
            argv[2], synth::encodeWav(synth::toPcm16(synth::renderRecipe(recipe))));
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    } catch (const synth::RecipeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
