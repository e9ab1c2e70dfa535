// emberleap_spritebake: bakes pixel-art text sources into atlas.png and atlas.json.
//
//   emberleap_spritebake --out DIR [--preview FILE [--scale N]] SOURCE...
//
// Exit status: 0 baked, 1 a bad source or an unwritable output (one line on stderr), 2 bad arguments.
#include "Bake.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Hands back the exit status for bad arguments, so main can print the reason and leave with a
// single `return usage(...)`.
int usage(const std::string& why)
{
    std::fprintf(stderr,
                 "emberleap_spritebake: %s\nusage: emberleap_spritebake --out DIR [--preview FILE "
                 "[--scale N]] SOURCE...\n",
                 why.c_str());
    return 2;
}

// Writes through a temporary file and a rename, so a failed bake never leaves half an atlas.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& text)
{
    // The temporary file sits next to its target, which keeps the rename within one directory.
    const auto tmp = std::filesystem::path(path.string() + ".tmp");
    {
        // The inner block closes the stream before the rename below; Windows refuses to rename a
        // file that is still open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // One check covers all failures: a failed open or write leaves the stream in an error
        // state, and the flush brings out errors that were still buffered.
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// writePng opens the file itself from a name, so the temporary file and the rename are wrapped
// around that call instead of a stream.
bool writePngAtomically(const std::filesystem::path& path, const spritebake::Image& image)
{
    const auto tmp = std::filesystem::path(path.string() + ".tmp");
    if (!spritebake::writePng(tmp.string(), image)) {
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    std::string outDir;
    std::string preview;
    int scale = 4;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" || arg == "--preview" || arg == "--scale") {
            // The next argument is taken as the value whatever it looks like, so "--out --scale"
            // sets the directory to "--scale".
            if (i + 1 >= argc) {
                return usage(arg + " needs a value");
            }
            const std::string value = argv[++i];
            if (arg == "--out") {
                outDir = value;
            } else if (arg == "--preview") {
                preview = value;
            } else {
                // from_chars leaves `scale` as it was when there are no digits and stops early on
                // "4x". Setting it to 0 in both cases lets the range check below reject them along
                // with real out-of-range numbers.
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
                if (ec != std::errc() || end != value.data() + value.size()) {
                    scale = 0;
                }
                if (scale < 1 || scale > 16) {
                    return usage("--scale expects a whole number from 1 to 16, got '" + value + "'");
                }
            }
        } else if (arg.starts_with("--")) {
            return usage("unknown option " + arg);
        } else {
            sources.push_back(arg);
        }
    }
    if (outDir.empty()) {
        return usage("--out DIR is required");
    }
    if (sources.empty()) {
        return usage("expected at least one sprite source");
    }

    std::string error;
    const auto atlas = spritebake::bakeFiles(sources, &error);
    if (!atlas) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    std::error_code ec;
    // The result in `ec` is not tested here: if the directory is missing afterwards, writing the
    // image fails and reports it.
    std::filesystem::create_directories(outDir, ec);
    const std::filesystem::path dir(outDir);
    // The image goes first, so when it cannot be written atlas.json is left as it was.
    if (!writePngAtomically(dir / "atlas.png", atlas->image)) {
        std::fprintf(stderr, "%s: cannot write the atlas image\n", (dir / "atlas.png").string().c_str());
        return 1;
    }
    if (!writeFileAtomically(dir / "atlas.json", spritebake::atlasJson(*atlas, "atlas.png"))) {
        std::fprintf(stderr, "%s: cannot write the atlas description\n",
                     (dir / "atlas.json").string().c_str());
        return 1;
    }
    // The preview is written straight to its path once both atlas files are in place, so a failure
    // here gives status 1 with the new atlas already written.
    if (!preview.empty() && !spritebake::writePng(preview, spritebake::makePreview(atlas->image, scale))) {
        std::fprintf(stderr, "%s: cannot write the preview image\n", preview.c_str());
        return 1;
    }
    std::printf("baked %zu sprites into %s (%dx%d)\n", atlas->placements.size(),
                (dir / "atlas.png").string().c_str(), atlas->image.width, atlas->image.height);
    return 0;
}
