#include "engine/audio/detail/WavWriter.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace eng::detail {
namespace {

constexpr int kBlockFrames = 1024;

void put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

} // namespace

bool WavWriter::open(const std::string& file, int sampleRate, std::string& error)
{
    close();
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        error = file + ": cannot write the file (" + std::strerror(errno) + ")";
        return false;
    }
    path_ = file;
    sampleRate_ = sampleRate;
    frames_ = 0;
    failed_ = false;
    block_.resize(kBlockFrames);
    writeHeader();
    return true;
}

void WavWriter::writeHeader()
{
    const uint32_t dataBytes = uint32_t(std::min<int64_t>(frames_ * 2, 0xFFFFFFFFll - 36));
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1); // PCM
    put16(h + 22, 1); // mono
    put32(h + 24, uint32_t(sampleRate_));
    put32(h + 28, uint32_t(sampleRate_ * 2));
    put16(h + 32, 2);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h ||
        std::fseek(file_, 0, SEEK_END) != 0)
        failed_ = true;
}

void WavWriter::write(const float* samples, int frames)
{
    if (!file_ || failed_)
        return;
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        for (int i = 0; i < n; ++i) {
            const float s = std::clamp(samples[done + i], -1.0f, 1.0f);
            block_[size_t(i)] = int16_t(std::lround(s * 32767.0f));
        }
        // Samples are little-endian in the file.
        uint8_t* bytes = reinterpret_cast<uint8_t*>(block_.data());
        for (int i = 0; i < n; ++i) {
            const uint16_t v = uint16_t(block_[size_t(i)]);
            put16(bytes + 2 * i, v);
        }
        if (std::fwrite(block_.data(), 2, size_t(n), file_) != size_t(n)) {
            failed_ = true;
            break;
        }
        frames_ += n;
        done += n;
    }
    if (!failed_)
        writeHeader();
    if (failed_)
        Log::error("Audio: writing " + path_ + " failed; the mix stops there");
}

void WavWriter::close()
{
    if (!file_)
        return;
    if (!failed_)
        writeHeader();
    if (std::fclose(file_) != 0 && !failed_)
        Log::error("Audio: writing " + path_ + " failed at the end");
    file_ = nullptr;
}

} // namespace eng::detail
