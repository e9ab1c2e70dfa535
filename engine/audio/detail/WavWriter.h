#pragma once
// Writes mono float samples into a 16-bit PCM WAV file as they come. The header is brought up to date
// after every write, so the file is complete at any moment between writes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace eng::detail {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or replaces) the file; false with a one-line reason.
    bool open(const std::string& file, int sampleRate, std::string& error);
    // Appends samples, clamped to full scale. Allocates nothing. After a failed write the error is
    // logged once and further samples are dropped.
    void write(const float* samples, int frames);
    // Finishes the header and closes the file.
    void close();
    bool isOpen() const { return file_ != nullptr; }
    int64_t frames() const { return frames_; }

private:
    void writeHeader();

    std::FILE* file_ = nullptr;
    std::string path_;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    bool failed_ = false;
    std::vector<int16_t> block_;
};

} // namespace eng::detail
