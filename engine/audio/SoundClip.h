#pragma once
// A sound clip asset: WAV (PCM, 8- or 16-bit, mono or stereo) or OGG (Vorbis), at its own sample rate.
// Short clips are decoded whole into 16-bit samples when loaded. Clips longer than
// kStreamLongerThan seconds (music) keep only what is needed to read them again: the file's name for
// WAV, the compressed bytes for OGG; each source playing one reads it piece by piece.
// Immutable once loaded; shared by every source that plays it.
#include "engine/assets/AssetDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

namespace detail {
class ClipStream;
}

class SoundClip {
public:
    static constexpr double kStreamLongerThan = 5.0; // seconds

    // A decoded clip made in code (tests, tools): interleaved 16-bit samples.
    static std::shared_ptr<SoundClip> fromSamples(std::vector<int16_t> samples, int channels, int sampleRate);
    // Reads a .wav or .ogg file; clips longer than `streamLongerThan` seconds are streamed.
    // Null with a one-line reason (without the file name, which the caller adds).
    static std::shared_ptr<SoundClip> load(const std::string& file, std::string& error,
                                           double streamLongerThan = kStreamLongerThan);

    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    double seconds() const { return double(frames_) / sampleRate_; }

    bool isStreamed() const { return kind_ != Kind::Decoded; }
    // Interleaved samples of a decoded clip; empty when streamed.
    const std::vector<int16_t>& samples() const { return samples_; }
    // A new reader over a streamed clip's samples, from the start; null with a reason.
    // The clip must outlive the stream.
    std::unique_ptr<detail::ClipStream> openStream(std::string& error) const;
    // Bytes this clip holds in memory (samples or compressed data).
    size_t memoryBytes() const;

private:
    enum class Kind { Decoded, StreamedWav, StreamedOgg };
    SoundClip() = default;

    Kind kind_ = Kind::Decoded;
    int channels_ = 1;
    int sampleRate_ = 22050;
    int64_t frames_ = 0;
    std::vector<int16_t> samples_;
    std::string file_;             // streamed WAV
    int64_t dataOffset_ = 0;       // streamed WAV
    int64_t dataBytes_ = 0;        // streamed WAV
    int bitsPerSample_ = 16;       // streamed WAV
    std::vector<uint8_t> encoded_; // streamed OGG
};

// Asset loader for clips ("sounds/Jump.wav", "music/Level1.ogg").
std::shared_ptr<SoundClip> loadSoundClip(AssetDatabase& db, const std::string& path, std::string& error);

} // namespace eng
