/*
 * Converts samples to 16-bit values, packs them behind a WAV header and puts the bytes on disk.
 * The three steps are separate calls, so the encoded bytes can be compared without touching the
 * disk.
 */
#include "WavFile.h"

#include "Recipe.h"
#include "engine/audio/WavFormat.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace synth {

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples)
{
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] = eng::wav::toPcm16(static_cast<double>(samples[i]));
    }
    return out;
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto header = eng::wav::header(kSampleRate, 1, dataBytes);
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.resize(header.size() + dataBytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast keeps the two's complement bits, so -1 is stored as 0xFFFF.
        eng::wav::put16(out.data() + header.size() + 2 * i, static_cast<std::uint16_t>(samples[i]));
    }
    return out;
}

std::string writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            return path + ": cannot create its folder: " + error.message();
        }
    }
    // The temporary file sits beside the target, since a rename cannot replace a file across file
    // systems.
    const fs::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check flushes the buffer, so a write that fails only at that point,
        // such as on a full disk, is still noticed.
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return path + ": cannot write the file";
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        // Saved first, because the remove below overwrites error.
        const std::string reason = error.message();
        fs::remove(temporary, error);
        return path + ": cannot replace the file: " + reason;
    }
    return "";
}

} // namespace synth
