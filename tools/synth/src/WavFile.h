#pragma once
// 16-bit PCM mono WAV files at kSampleRate: the canonical 44-byte header, then the samples.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Samples in [-1, 1] to 16-bit values (rounded; anything beyond full scale is clamped).
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);
// The bytes of a complete WAV file holding `samples`.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples);
// Writes `bytes` to `path` through a temporary file renamed over it, creating missing folders, so a
// failed write never leaves a half file behind. Returns an empty string, or a one-line error.
std::string writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace synth
