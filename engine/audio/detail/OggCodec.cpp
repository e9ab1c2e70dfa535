/*
 * Wraps stb_vorbis so that callers see only plain sample data, error strings and the ClipStream
 * interface. The three public functions open a decoder on the caller's bytes through open(), which
 * turns a failure into a message. Decoding a whole file and streaming it share OggStream, which
 * owns its decoder and closes it when destroyed.
 */
#include "engine/audio/detail/OggCodec.h"

// The decoder's implementation is compiled here, once, with its own warnings silenced.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifdef __clang__
#pragma GCC diagnostic ignored "-Wunknown-warning-option" // clang has no -Wmaybe-uninitialized
#endif
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace eng::detail {
namespace {

std::string vorbisError(int code)
{
    return "not a readable Ogg Vorbis file (decoder error " + std::to_string(code) + ")";
}

class OggStream : public ClipStream {
public:
    OggStream(stb_vorbis* v, int channels) : v_(v), channels_(channels) {}
    ~OggStream() override { stb_vorbis_close(v_); }
    bool rewind() override { return stb_vorbis_seek_start(v_) != 0; }
    int read(int16_t* out, int frames) override
    {
        int done = 0;
        // The decoder counts its room in single samples over all channels but returns frames: 100
        // stereo frames are asked for as 200 samples and come back as 100. The loop goes on after
        // a short read and ends at the first that yields nothing.
        while (done < frames) {
            const int got = stb_vorbis_get_samples_short_interleaved(
                v_, channels_, out + size_t(done) * size_t(channels_), (frames - done) * channels_);
            if (got <= 0)
                break;
            done += got;
        }
        return done;
    }

private:
    stb_vorbis* v_;
    int channels_;
};

stb_vorbis* open(const uint8_t* data, size_t size, std::string& error)
{
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_memory(data, int(size), &code, nullptr);
    if (!v)
        error = vorbisError(code);
    return v;
}

} // namespace

bool readOggInfo(const uint8_t* data, size_t size, OggInfo& info, std::string& error)
{
    stb_vorbis* v = open(data, size, error);
    if (!v)
        return false;
    const stb_vorbis_info vi = stb_vorbis_get_info(v);
    info.channels = vi.channels;
    info.sampleRate = int(vi.sample_rate);
    info.frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    // The decoder is already closed here, and `info` stays filled in even when the channel count
    // is refused.
    if (info.channels != 1 && info.channels != 2) {
        error = "expected mono or stereo, got " + std::to_string(info.channels) + " channels";
        return false;
    }
    return true;
}

bool decodeOgg(const uint8_t* data, size_t size, std::vector<int16_t>& out, std::string& error)
{
    OggInfo info;
    if (!readOggInfo(data, size, info, error))
        return false;
    // readOggInfo() closed its own decoder, so a second one is opened, which starts at the first
    // sample. `stream` takes it over and closes it on return.
    stb_vorbis* v = open(data, size, error);
    if (!v)
        return false;
    OggStream stream(v, info.channels);
    out.resize(size_t(info.frames) * size_t(info.channels));
    const int got = stream.read(out.data(), int(info.frames));
    // Trims the vector to what was really decoded, in case that is less than the length the file
    // reported.
    out.resize(size_t(got) * size_t(info.channels));
    return true;
}

std::unique_ptr<ClipStream> openOggStream(const uint8_t* data, size_t size, std::string& error)
{
    stb_vorbis* v = open(data, size, error);
    if (!v)
        return nullptr;
    return std::make_unique<OggStream>(v, stb_vorbis_get_info(v).channels);
}

} // namespace eng::detail
