/*
 * Holds RGBA pixels in memory and numbers them for the drawing backend. solid() and loadPng() both
 * end in the constructor, which takes a fresh id and hands the pixels to setPixels(), where the
 * version is raised. A failed load gives null and a message that names the file.
 */
#include "engine/render/Texture.h"

#include "engine/platform/AssetReader.h"
#include "engine/render/detail/PngCodec.h"

#include <atomic>
#include <cstring>

namespace eng {

namespace {

uint64_t nextTextureId()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}

bool readWholeFile(const std::string& file, std::vector<uint8_t>& out, std::string& error)
{
    if (!AssetReader::readFile(file, out, error)) {
        error = file + ": " + error;
        return false;
    }
    if (out.empty()) {
        error = file + ": the image file is empty";
        return false;
    }
    return true;
}

} // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) : id_(nextTextureId())
{
    setPixels(width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::solid(int width, int height, uint32_t rgba)
{
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    // Red is the top byte of the number, so 0x11223344 is stored as the bytes 11, 22, 33, 44
    // whatever the machine's byte order.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i + 0] = uint8_t(rgba >> 24);
        px[i + 1] = uint8_t(rgba >> 16);
        px[i + 2] = uint8_t(rgba >> 8);
        px[i + 3] = uint8_t(rgba);
    }
    return std::make_shared<Texture>(width, height, std::move(px));
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& file, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(file, bytes, error))
        return nullptr;
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::string why;
    if (!detail::decodePng(bytes, w, h, px, why)) {
        error = file + ": not a readable PNG image (" + why + ")";
        return nullptr;
    }
    return std::make_shared<Texture>(w, h, std::move(px));
}

uint32_t Texture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    // In an image 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void Texture::setPixels(int width, int height, const uint8_t* rgba)
{
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
    // With a null `rgba` the size and version still change, but bytes that survive the resize keep
    // their old values.
    if (rgba && !pixels_.empty())
        std::memcpy(pixels_.data(), rgba, pixels_.size());
    ++version_;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba)
{
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_ = std::move(rgba);
    // Makes the buffer match the size: missing bytes become 0, surplus ones are cut off.
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
    ++version_;
}

} // namespace eng
