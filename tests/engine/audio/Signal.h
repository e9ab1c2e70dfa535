/*
 * Gives audio tests both ends of a check: input with known content, as sines or WAV bytes, and
 * numbers measured from what came out. The measuring functions take a half-open range of sample
 * indices and clamp its end to the vector, so the default range covers the whole signal. For file
 * input, samples pass through pcm16Bytes into WavLayout::data, wavBytes wraps them in chunks and
 * writeBytes puts them on disk. readMixFile goes the other way, from a file back to floats. The
 * functions share no state.
 */
#pragma once
// Measurements on rendered mono samples, and test clips and WAV files made in code.
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace test {

// An empty range, or one that starts past the end, gives 0, the same as silence, so a test for
// silence may need to check the sample count too.
inline float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX)
{
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

// Over whole periods a sine of amplitude A gives A / sqrt(2), so 0.8 reads as about 0.566.
inline float rmsOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, s.size());
    // Keeps the unsigned difference below from wrapping and the division from meeting zero.
    if (to <= from)
        return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(to - from)));
}

// Frequency in Hz from the rising zero crossings (interpolated) between `from` and `to`.
inline float frequencyOf(const std::vector<float>& s, int sampleRate, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, s.size());
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            // A straight line between the two samples places the crossing: -0.1 followed by 0.3
            // crosses a quarter of a sample after i - 1.
            const double at = double(i - 1) + s[i - 1] / double(s[i - 1] - s[i]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    // One crossing marks no period, and first would equal last in the division below.
    if (crossings < 2)
        return 0;
    // N crossings span N - 1 periods: 5 crossings over 200 samples at 22050 Hz give 4 * 22050 /
    // 200 = 441.
    return float((crossings - 1) * sampleRate / (last - first));
}

// A sine of `hz` at `amplitude` (0..1), mono 16-bit.
inline std::shared_ptr<eng::SoundClip> makeSine(float hz, float amplitude, double seconds, int rate = 22050)
{
    std::vector<int16_t> pcm(size_t(seconds * rate));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * hz * double(i) / rate)));
    return eng::SoundClip::fromSamples(std::move(pcm), 1, rate);
}

// Appends the low 16 bits, low byte first, and drops the rest; put32 relies on that for its lower
// half.
inline void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v);
    put16(b, v >> 16);
}

// A WAV file's bytes: a fmt chunk (plain or extensible), optional extra chunks before the data.
struct WavLayout {
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    uint16_t format = 1;
    bool extensible = false;
    bool listChunk = false; // an odd-sized chunk before the data (padded)
    std::vector<uint8_t> data;
    int64_t declaredDataBytes = -1; // -1: the real size
};

inline std::vector<uint8_t> wavBytes(const WavLayout& w)
{
    std::vector<uint8_t> fmt;
    const int align = w.channels * w.bits / 8;
    put16(fmt, w.extensible ? 0xFFFE : w.format);
    put16(fmt, uint32_t(w.channels));
    put32(fmt, uint32_t(w.rate));
    put32(fmt, uint32_t(w.rate * align));
    put16(fmt, uint32_t(align));
    put16(fmt, uint32_t(w.bits));
    if (w.extensible) {
        // The extension's size: 2 bytes of valid bits, 4 of channel mask and a 16-byte GUID.
        put16(fmt, 22);
        put16(fmt, uint32_t(w.bits));
        put32(fmt, 0);
        put16(fmt, w.format); // the sub-format GUID starts with the plain tag
        for (int i = 0; i < 14; ++i)
            fmt.push_back(0);
    }
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put32(body, uint32_t(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (w.listChunk) {
        for (char c : std::string("LIST"))
            body.push_back(uint8_t(c));
        // The size leaves out the padding byte, so a reader has to step 4 bytes, not 3, to land on
        // the data chunk.
        put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    for (char c : std::string("data"))
        body.push_back(uint8_t(c));
    put32(body, uint32_t(w.declaredDataBytes >= 0 ? w.declaredDataBytes : int64_t(w.data.size())));
    body.insert(body.end(), w.data.begin(), w.data.end());
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    // Counts what really follows this field, even when declaredDataBytes makes the data chunk
    // claim another size.
    put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// 16-bit little-endian bytes of samples.
inline std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> b;
    for (int16_t s : samples)
        put16(b, uint16_t(s));
    return b;
}

// Reads a mono 16-bit WAV file as written by the engine's mix recorder (44-byte header).
struct WavRead {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    uint32_t riffSize = 0;
    std::vector<float> samples;
};

inline WavRead readMixFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavRead r;
    // A file too short for the header comes back with zero channels and no samples.
    if (b.size() < 44)
        return r;
    auto u16 = [&](size_t at) { return uint32_t(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    r.riffSize = u32(4);
    r.channels = int(u16(22));
    r.rate = int(u32(24));
    r.bits = int(u16(34));
    const uint32_t dataBytes = u32(40);
    // Ends at the declared size or the end of the file, whichever comes first, and ignores an odd
    // last byte.
    for (size_t i = 44; i + 1 < b.size() && i < 44 + dataBytes; i += 2)
        r.samples.push_back(float(int16_t(u16(i))) / 32767.0f);
    return r;
}

} // namespace test
