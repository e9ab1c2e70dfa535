/*
 * Puts mono float samples on disk as 16-bit PCM, converting them block by block in a buffer sized
 * in open(). Each write appends its samples, then rewrites the header at the start with the new
 * length and returns to the end for the next append. The first error sets failed_, which stops
 * further writing until open() is called again.
 */
#include "engine/audio/detail/WavWriter.h"

#include "engine/audio/WavFormat.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace eng::detail {
namespace {

constexpr int kBlockFrames = 1024;

} // namespace

bool WavWriter::open(const std::string& file, int sampleRate, std::string& error)
{
    // Ends a file that is still open, so its header is finished before the members are reset.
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
    // The RIFF size field is 32 bits and counts 36 header bytes on top of the samples, so the data
    // length stops at 4294967259 even if frames_ goes on growing.
    const uint32_t dataBytes = uint32_t(std::min<int64_t>(frames_ * 2, 0xFFFFFFFFll - 36));
    const auto h = wav::header(uint32_t(sampleRate_), 1, dataBytes);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size() ||
        std::fseek(file_, 0, SEEK_END) != 0)
        failed_ = true;
}

void WavWriter::write(const float* samples, int frames)
{
    if (!file_ || failed_)
        return;
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        // Samples are little-endian in the file.
        uint8_t* bytes = reinterpret_cast<uint8_t*>(block_.data());
        for (int i = 0; i < n; ++i)
            wav::put16(bytes + 2 * i, uint16_t(wav::toPcm16(samples[done + i])));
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
