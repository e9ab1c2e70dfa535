/*
 * Turns uncompressed PCM WAV data into 16-bit samples, either all at once or piece by piece
 * through a ClipStream. readWavInfo comes first: it fills a WavInfo with the format and the byte
 * range of the samples, and both ways of reading rely on its checks, since they divide by the
 * frame size and handle only 8- and 16-bit data. The stream keeps its own file handle and its own
 * copy of that WavInfo; both ways convert through widen().
 */
#include "engine/audio/detail/WavCodec.h"

#include "engine/platform/AssetReader.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace eng::detail {
namespace {

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p)
{
    // Each byte becomes unsigned 32-bit before its shift; as a plain int, a top byte of 128 or
    // more shifted by 24 would not fit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool readExactly(SDL_RWops* rw, void* out, size_t bytes)
{
    return SDL_RWread(rw, out, 1, bytes) == bytes;
}

// Little-endian samples of `bits` bits, as read from the file, into 16-bit values.
void widen(const uint8_t* in, int16_t* out, size_t samples, int bits)
{
    // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
    // 255 becomes 32512.
    if (bits == 8) {
        for (size_t i = 0; i < samples; ++i)
            out[i] = int16_t((int(in[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < samples; ++i)
            out[i] = int16_t(le16(in + 2 * i));
    }
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

class WavStream : public ClipStream {
public:
    // Takes over rw, which the destructor closes. It does not seek, so rewind() has to succeed
    // before the first read().
    WavStream(SDL_RWops* rw, const WavInfo& info)
        : rw_(rw), info_(info), bytesPerFrame_(info.channels * info.bitsPerSample / 8)
    {
        staging_.resize(size_t(kStagingFrames * bytesPerFrame_));
    }
    ~WavStream() override { SDL_RWclose(rw_); }

    bool rewind() override
    {
        position_ = 0;
        return SDL_RWseek(rw_, info_.dataOffset, RW_SEEK_SET) >= 0;
    }

    // Reads in turns of at most kStagingFrames and returns the frames delivered, fewer than asked
    // at the end of the data or when the file gives nothing more. position_ counts bytes from
    // dataOffset and must move in step with the file's own position, as reads do not seek.
    int read(int16_t* out, int frames) override
    {
        int done = 0;
        while (done < frames) {
            const int64_t left = (info_.dataBytes - position_) / bytesPerFrame_;
            const int want = int(std::min<int64_t>({frames - done, left, kStagingFrames}));
            if (want <= 0)
                break;
            const size_t got = SDL_RWread(rw_, staging_.data(), size_t(bytesPerFrame_), size_t(want));
            if (got == 0)
                break;
            widen(staging_.data(), out + size_t(done) * size_t(info_.channels), got * size_t(info_.channels),
                  info_.bitsPerSample);
            position_ += int64_t(got) * bytesPerFrame_;
            done += int(got);
        }
        return done;
    }

private:
    static constexpr int kStagingFrames = 4096;
    SDL_RWops* rw_;
    WavInfo info_;
    int bytesPerFrame_;
    int64_t position_ = 0;
    std::vector<uint8_t> staging_;
};

} // namespace

bool readWavInfo(SDL_RWops* rw, WavInfo& info, std::string& error)
{
    const int64_t fileSize = SDL_RWsize(rw);
    uint8_t riff[12];
    if (!readExactly(rw, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    int64_t at = 12;
    // The fmt and data chunks may come in either order, and others are stepped over. A failed seek
    // or header read only ends the loop; the flags then tell which chunk was absent.
    while (!(haveFormat && haveData)) {
        uint8_t head[8];
        if (SDL_RWseek(rw, at, RW_SEEK_SET) < 0 || !readExactly(rw, head, 8))
            break;
        const int64_t size = le32(head + 4);
        const int64_t body = at + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            uint8_t fmt[40] = {};
            if (size < 16 || !readExactly(rw, fmt, size_t(std::min<int64_t>(size, 40)))) {
                error = "the fmt chunk is cut short";
                return false;
            }
            uint16_t tag = le16(fmt);
            if (tag == kFormatExtensible && size >= 26)
                tag = le16(fmt + 24); // the sub-format's first two bytes hold the plain format tag
            info.channels = le16(fmt + 2);
            info.sampleRate = int(le32(fmt + 4));
            info.bitsPerSample = le16(fmt + 14);
            if (tag != kFormatPcm) {
                error = "unsupported WAV encoding (format " + std::to_string(tag) +
                        "): expected uncompressed PCM";
                return false;
            }
            if (info.bitsPerSample != 8 && info.bitsPerSample != 16) {
                error = "expected 8- or 16-bit samples, got " + std::to_string(info.bitsPerSample) + "-bit";
                return false;
            }
            if (info.channels != 1 && info.channels != 2) {
                error = "expected mono or stereo, got " + std::to_string(info.channels) + " channels";
                return false;
            }
            if (info.sampleRate < 1000 || info.sampleRate > 192000) {
                error = "sample rate " + std::to_string(info.sampleRate) + " Hz is out of range";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            info.dataOffset = body;
            // A data size larger than the file is cut to what is there; a negative fileSize means
            // the size is unknown, and the header's figure is kept.
            info.dataBytes = fileSize >= 0 ? std::min(size, fileSize - body) : size;
            haveData = true;
        }
        // A 5-byte chunk at 12 has its body at 20 and one pad byte, so the next header is at 26.
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return false;
    }
    if (!haveData) {
        error = "no data chunk";
        return false;
    }
    const int bytesPerFrame = info.channels * info.bitsPerSample / 8;
    // Drops a partial last frame: 1003 bytes of 16-bit stereo, 4 bytes a frame, become 1000.
    info.dataBytes -= info.dataBytes % bytesPerFrame;
    return true;
}

bool readWavSamples(SDL_RWops* rw, const WavInfo& info, std::vector<int16_t>& out, std::string& error)
{
    const size_t samples = size_t(info.frames() * info.channels);
    std::vector<uint8_t> bytes(size_t(info.dataBytes));
    if (SDL_RWseek(rw, info.dataOffset, RW_SEEK_SET) < 0 || !readExactly(rw, bytes.data(), bytes.size())) {
        error = "the samples cannot be read";
        return false;
    }
    out.resize(samples);
    widen(bytes.data(), out.data(), samples, info.bitsPerSample);
    return true;
}

std::unique_ptr<ClipStream> openWavStream(const std::string& file, const WavInfo& info, std::string& error)
{
    RwPtr rw = AssetReader::openFile(file, error);
    if (!rw) {
        error = file + ": " + error;
        return nullptr;
    }
    // The stream owns the handle from here on, so a failed rewind closes it when stream goes out
    // of scope.
    auto stream = std::make_unique<WavStream>(rw.release(), info);
    if (!stream->rewind()) {
        error = file + ": cannot seek to the samples";
        return nullptr;
    }
    return stream;
}

} // namespace eng::detail
