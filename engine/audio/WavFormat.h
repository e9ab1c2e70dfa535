#pragma once
// The layout of the 16-bit PCM WAV files the game writes (the mix of --audio-out) and our synthesiser
// bakes (sound and music clips): the canonical 44-byte header, then little-endian samples.
// Header-only and free of the rest of the engine, so the tools use it without linking the engine.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace eng::wav {

constexpr std::size_t kHeaderBytes = 44;

inline void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

inline void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

// A sample in [-1, 1] as a 16-bit value: rounded, anything beyond full scale clamped; computed in the
// caller's precision (float or double).
template <class F> std::int16_t toPcm16(F sample)
{
    return std::int16_t(std::lround(std::clamp(sample, F(-1), F(1)) * F(32767)));
}

// The header of a 16-bit PCM file whose data chunk holds `dataBytes` bytes.
inline std::array<std::uint8_t, kHeaderBytes> header(std::uint32_t sampleRate, std::uint16_t channels,
                                                     std::uint32_t dataBytes)
{
    std::array<std::uint8_t, kHeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    put32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    put32(h.data() + 16, 16);
    put16(h.data() + 20, 1); // PCM
    put16(h.data() + 22, channels);
    put32(h.data() + 24, sampleRate);
    put32(h.data() + 28, sampleRate * channels * 2);
    put16(h.data() + 32, std::uint32_t(channels) * 2);
    put16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    put32(h.data() + 40, dataBytes);
    return h;
}

} // namespace eng::wav
