#pragma once
// Ogg Vorbis through stb_vorbis: facts about a file in memory, decoding it whole, or a stream.
#include "engine/audio/detail/ClipStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::detail {

struct OggInfo {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
};

bool readOggInfo(const uint8_t* data, size_t size, OggInfo& info, std::string& error);
// Every sample, interleaved 16-bit.
bool decodeOgg(const uint8_t* data, size_t size, std::vector<int16_t>& out, std::string& error);
// A stream decoding `data`, which must outlive it; null with a reason.
std::unique_ptr<ClipStream> openOggStream(const uint8_t* data, size_t size, std::string& error);

} // namespace eng::detail
