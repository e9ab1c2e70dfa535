#include "engine/render/SpriteBatch.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Word-at-a-time mixing (a 64-bit multiply-xorshift): fast enough to run over a frame's tile quads.
struct Hasher {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void add(uint64_t v)
    {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    void addBytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t w;
            // Copied with memcpy because the bytes need not be aligned for a 64-bit read.
            std::memcpy(&w, p + i, 8);
            add(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p + i, size - i);
        add(tail ^ (uint64_t(size) << 56));
    }
};

} // namespace

// Solid shapes use this single white pixel as their texture, so they pass through the same quads
// and runs as pictures.
SpriteBatch::SpriteBatch(BatchBackend* backend) : backend_(backend), white_(Texture::solid(1, 1, 0xffffffffu))
{
    vertices_.reserve(size_t(256) * 4);
    runs_.reserve(64);
}

SpriteBatch::~SpriteBatch() = default;

uint32_t SpriteBatch::packColor(Color c)
{
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Red sits in the lowest byte and alpha in the highest. (1, 0.5, 0, 1) gives the bytes 255,
    // 128, 0, 255, packed as 0xff0080ff.
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

void SpriteBatch::begin(const glm::mat4& viewProjection)
{
    if (open_)
        end();
    viewProjection_ = viewProjection;
    open_ = true;
    Hasher h{frameSignature_};
    h.addBytes(&viewProjection_, sizeof viewProjection_);
    frameSignature_ = h.h;
}

void SpriteBatch::addToFrameSignature(uint64_t v)
{
    Hasher h{frameSignature_};
    h.add(v);
    frameSignature_ = h.h;
}

void SpriteBatch::flush()
{
    if (runs_.empty())
        return;
    if (backend_)
        backend_->drawRuns(viewProjection_, vertices_, runs_);
    drawCalls_ += int(runs_.size());
    vertices_.clear();
    runs_.clear();
}

// Takes back the newest quads until `quads` remain, reaching only those not yet flushed. With runs
// of 3 and 2 quads, rewind(4) shortens the second run to 1; rewind(2) removes it and cuts the
// first to 2.
void SpriteBatch::rewind(int quads)
{
    const int queued = queuedQuads();
    if (quads < 0 || quads >= queued)
        return;
    quadsDrawn_ -= queued - quads;
    vertices_.resize(size_t(quads) * 4);
    while (!runs_.empty() && runs_.back().firstQuad >= quads)
        runs_.pop_back();
    if (!runs_.empty())
        runs_.back().quadCount = quads - runs_.back().firstQuad;
}

// Covers all that decides the queued picture: matrix, vertices and runs. The texture version is
// included so that changed pixels under the same id give a new signature. A run's first quad is
// left out, as it follows from the counts before it.
uint64_t SpriteBatch::queuedSignature() const
{
    Hasher h;
    h.addBytes(&viewProjection_, sizeof viewProjection_);
    h.addBytes(vertices_.data(), vertices_.size() * sizeof(SpriteVertex));
    for (const BatchRun& r : runs_) {
        h.add(r.texture->id());
        h.add(r.texture->version());
        h.add(uint64_t(r.blend) << 32 | uint64_t(uint32_t(r.quadCount)));
    }
    return h.h;
}

void SpriteBatch::end()
{
    flush();
    open_ = false;
}

void SpriteBatch::pushQuad(const Texture& texture, BlendMode blend, const Vec2 (&corners)[4],
                           const Vec2 (&uvs)[4], uint32_t color)
{
    if (int(vertices_.size() / 4) >= kMaxQuads)
        flush();
    int quad = int(vertices_.size() / 4);
    if (runs_.empty() || runs_.back().texture != &texture || runs_.back().blend != blend)
        runs_.push_back(BatchRun{&texture, blend, quad, 0});
    ++runs_.back().quadCount;
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(SpriteVertex{corners[i], uvs[i], color});
    ++quadsDrawn_;
    Hasher h{frameSignature_};
    h.addBytes(&vertices_[vertices_.size() - 4], 4 * sizeof(SpriteVertex));
    h.add(texture.id());
    h.add(texture.version() << 2 | uint64_t(blend));
    frameSignature_ = h.h;
}

void SpriteBatch::drawQuad(const Texture& texture, const Vec2 (&corners)[4], const UvRect& uv, Color color,
                           BlendMode blend)
{
    // Matches corners that run bottom left, bottom right, top right, top left, the order
    // drawRect() uses.
    const Vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    pushQuad(texture, blend, corners, uvs, packColor(color));
}

void SpriteBatch::drawRect(const Texture& texture, const Rect& r, const UvRect& uv, Color color,
                           BlendMode blend)
{
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    drawQuad(texture, corners, uv, color, blend);
}

void SpriteBatch::fillRect(const Rect& rect, Color color, BlendMode blend)
{
    drawRect(*white_, rect, UvRect{}, color, blend);
}

void SpriteBatch::drawLine(Vec2 a, Vec2 b, float width, Color color)
{
    Vec2 d = b - a;
    float len = glm::length(d);
    // A line without length has no direction, and the division below would be by zero.
    if (len <= 0)
        return;
    // Half the width at a right angle to the line. From (0, 0) to (4, 0) with width 2, n is (0, 1)
    // and the quad spans y -1 to 1.
    Vec2 n = Vec2(-d.y, d.x) / len * (width * 0.5f);
    const Vec2 corners[4] = {a - n, b - n, b + n, a + n};
    drawQuad(*white_, corners, UvRect{}, color);
}

void SpriteBatch::drawRectOutline(const Rect& r, float width, Color color)
{
    // Limited to half of each side so opposite edges cannot overlap: a 10x4 rectangle with width 3
    // gets edges 2 thick.
    float t = std::min({width, r.w * 0.5f, r.h * 0.5f});
    fillRect({r.x, r.y, r.w, t}, color);
    fillRect({r.x, r.y + r.h - t, r.w, t}, color);
    // The side edges stop short of the top and bottom ones, otherwise a translucent colour would
    // be blended twice at the corners.
    fillRect({r.x, r.y + t, t, r.h - 2 * t}, color);
    fillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

} // namespace eng
