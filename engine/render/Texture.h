#pragma once
// An RGBA image kept in memory. The GL copy is made by the drawing backend the first time the
// texture is drawn, and made again whenever the pixels change (version()), so textures can be built
// and loaded without any GL context (headless runs, tests). Sampling is always nearest.
//
// Ownership: hold textures by std::shared_ptr; the backend notices when the last owner lets go and
// frees the GL copy. A texture must outlive every batch run that names it (until the frame is drawn).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // `rgba`: width * height * 4 bytes, rows from the top of the image down, straight alpha.
    Texture(int width, int height, std::vector<uint8_t> rgba);
    // A width × height image of one colour (0xRRGGBBAA).
    static std::shared_ptr<Texture> solid(int width, int height, uint32_t rgba);
    // Reads a PNG file (through SDL's file layer, so it also works inside an Android package).
    // Null with one line in `error` naming the file when it is missing or not a readable image.
    static std::shared_ptr<Texture> loadPng(const std::string& file, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The pixel at (x, y), y counted from the top, as 0xRRGGBBAA; 0 outside the image.
    uint32_t pixel(int x, int y) const;

    // Replaces the image (a re-rendered text, a glyph cache). Keeps the buffer when the size fits.
    void setPixels(int width, int height, const uint8_t* rgba);
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    // Unique for the process, never reused: the backend's key for the GL copy.
    uint64_t id() const { return id_; }
    // Grows each time the pixels change.
    uint64_t version() const { return version_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

} // namespace eng
