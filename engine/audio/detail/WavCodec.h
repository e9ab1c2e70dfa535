#pragma once
// WAV files: uncompressed PCM, 8- or 16-bit, mono or stereo. Reading the header, the samples, and a
// stream over the data chunk of a file.
#include "engine/audio/detail/ClipStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_RWops;

namespace eng::detail {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int64_t dataOffset = 0; // bytes from the file's start
    int64_t dataBytes =
        0; // whole frames only; a data chunk cut short by the file's end is read as far as it goes
    int64_t frames() const { return dataBytes / (channels * (bitsPerSample / 8)); }
};

// Reads the RIFF header and the chunks up to the samples; false with a reason.
bool readWavInfo(SDL_RWops* rw, WavInfo& info, std::string& error);
// Reads every sample as 16-bit (8-bit samples are widened); false with a reason.
bool readWavSamples(SDL_RWops* rw, const WavInfo& info, std::vector<int16_t>& out, std::string& error);
// A stream over the samples of a WAV file, which it keeps open; null with a reason.
std::unique_ptr<ClipStream> openWavStream(const std::string& file, const WavInfo& info, std::string& error);

} // namespace eng::detail
