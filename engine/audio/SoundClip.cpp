/*
 * Loads WAV and OGG files and decides whether a clip holds all its samples or is streamed. The
 * file's info gives channels, rate and length; a clip within the limit is decoded into samples_,
 * while a longer one keeps just what openStream needs to make a reader later. kind_ records the
 * choice and tells which of the storage fields are in use.
 */
#include "engine/audio/SoundClip.h"

#include "engine/audio/detail/ClipStream.h"
#include "engine/audio/detail/OggCodec.h"
#include "engine/audio/detail/WavCodec.h"
#include "engine/platform/AssetReader.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

// Keeps the dot, so "Jump.WAV" gives ".wav"; a name without a dot gives an empty string. The
// lambda takes unsigned char because std::tolower is undefined for negative values.
std::string lowerExtension(const std::string& file)
{
    const size_t dot = file.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

} // namespace

SoundClip::~SoundClip() = default;

std::shared_ptr<SoundClip> SoundClip::fromSamples(std::vector<int16_t> samples, int channels, int sampleRate)
{
    std::shared_ptr<SoundClip> clip(new SoundClip());
    // Fewer than two channels count as mono, anything else as stereo. The fallback rate keeps
    // seconds() from dividing by zero.
    clip->channels_ = channels < 2 ? 1 : 2;
    clip->sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
    // Integer division drops an incomplete last frame: 7 stereo samples give 3 frames, and the
    // resize keeps 6 samples.
    clip->frames_ = int64_t(samples.size()) / clip->channels_;
    samples.resize(size_t(clip->frames_ * clip->channels_));
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<SoundClip> SoundClip::load(const std::string& file, std::string& error,
                                           double streamLongerThan)
{
    const std::string ext = lowerExtension(file);
    if (ext != ".wav" && ext != ".ogg") {
        error = "expected a .wav or .ogg file";
        return nullptr;
    }
    RwPtr rw = AssetReader::openFile(file, error);
    if (!rw)
        return nullptr;
    // The constructor is private, which std::make_shared could not call.
    std::shared_ptr<SoundClip> clip(new SoundClip());
    if (ext == ".wav") {
        detail::WavInfo info;
        if (!detail::readWavInfo(rw.get(), info, error))
            return nullptr;
        clip->channels_ = info.channels;
        clip->sampleRate_ = info.sampleRate;
        clip->frames_ = info.frames();
        // The comparison is strict, so with the default limit a clip of exactly 5 seconds is
        // decoded whole. A streamed one stores the path and the layout of its data, and the file
        // has to remain readable for later streams.
        if (clip->seconds() > streamLongerThan) {
            clip->kind_ = Kind::StreamedWav;
            clip->file_ = file;
            clip->dataOffset_ = info.dataOffset;
            clip->dataBytes_ = info.dataBytes;
            clip->bitsPerSample_ = info.bitsPerSample;
        } else if (!detail::readWavSamples(rw.get(), info, clip->samples_, error)) {
            return nullptr;
        }
        return clip;
    }

    const int64_t size = SDL_RWsize(rw.get());
    // SDL_RWsize returns a negative number on failure; the max stops that from becoming a huge
    // vector size, and the check below then reports the error.
    std::vector<uint8_t> bytes(size_t(std::max<int64_t>(size, 0)));
    if (size <= 0 || SDL_RWread(rw.get(), bytes.data(), 1, bytes.size()) != bytes.size()) {
        error = "cannot read the file";
        return nullptr;
    }
    detail::OggInfo info;
    if (!detail::readOggInfo(bytes.data(), bytes.size(), info, error))
        return nullptr;
    clip->channels_ = info.channels;
    clip->sampleRate_ = info.sampleRate;
    clip->frames_ = info.frames;
    if (clip->seconds() > streamLongerThan) {
        clip->kind_ = Kind::StreamedOgg;
        // The compressed bytes are moved, not copied, so `bytes` must not be used after this.
        clip->encoded_ = std::move(bytes);
    } else {
        if (!detail::decodeOgg(bytes.data(), bytes.size(), clip->samples_, error))
            return nullptr;
        // The count of samples really decoded replaces the length from the file's info, so
        // frames() agrees with samples().
        clip->frames_ = int64_t(clip->samples_.size()) / clip->channels_;
    }
    return clip;
}

std::unique_ptr<detail::ClipStream> SoundClip::openStream(std::string& error) const
{
    if (kind_ == Kind::StreamedWav) {
        // Rebuilt from the values stored by load, so the WAV header need not be parsed again for
        // each stream.
        detail::WavInfo info;
        info.channels = channels_;
        info.sampleRate = sampleRate_;
        info.bitsPerSample = bitsPerSample_;
        info.dataOffset = dataOffset_;
        info.dataBytes = dataBytes_;
        return detail::openWavStream(file_, info, error);
    }
    // The stream is handed a pointer into encoded_, which belongs to this clip.
    if (kind_ == Kind::StreamedOgg)
        return detail::openOggStream(encoded_.data(), encoded_.size(), error);
    error = "the clip is not streamed";
    return nullptr;
}

// Counts capacity rather than size, since that is what the buffers have allocated.
size_t SoundClip::memoryBytes() const
{
    return samples_.capacity() * sizeof(int16_t) + encoded_.capacity() + file_.capacity();
}

std::shared_ptr<SoundClip> loadSoundClip(AssetDatabase& db, const std::string& path, std::string& error)
{
    const std::string file = db.resolve(path).string();
    std::shared_ptr<SoundClip> clip = SoundClip::load(file, error);
    if (!clip)
        error = file + ": " + error;
    return clip;
}

} // namespace eng
