#pragma once
// Collects textured quads and hands them to a drawing backend in runs: one draw call per run of
// quads that share a texture and a blend mode, in submission order. Without a backend (headless,
// tests) the batch only counts, so batching can be checked without GL.
//
// Use: begin(viewProjection); draw...(); end(). The quads of a pass are in the pass's coordinates
// (world units for a camera pass, screen pixels with the origin at the bottom left for the overlay).
// Nothing is allocated per frame once the buffers have grown to the largest frame.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace eng {

class Texture;

enum class BlendMode : uint8_t {
    Alpha,    // straight alpha over what is there
    Additive, // adds colour × alpha (glows, sparks)
    Opaque,   // replaces what is there (fully opaque pictures: no blending, less work per pixel)
};

// Texture coordinates of a rectangle's corners: (u0, v0) at its bottom-left corner, (u1, v1) at its
// top-right. u runs left to right over the image, v from the image's top row (0) to its bottom (1).
// Mirroring a picture swaps u0/u1 (or v0/v1).
struct UvRect {
    float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
};

struct SpriteVertex {
    Vec2 position;
    Vec2 uv;
    uint32_t color; // RGBA8, red in the lowest byte (the byte order GL reads)
};

// One draw call: `quadCount` quads from `firstQuad` (4 vertices each), one texture, one blend mode.
struct BatchRun {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    int firstQuad = 0;
    int quadCount = 0;
};

// Draws runs; the GL backend is the real one.
class BatchBackend {
public:
    virtual ~BatchBackend() = default;
    // One draw call per run. `vertices` holds 4 vertices per quad: bottom-left, bottom-right,
    // top-right, top-left. The spans are valid only during the call.
    virtual void drawRuns(const glm::mat4& viewProjection, std::span<const SpriteVertex> vertices,
                          std::span<const BatchRun> runs) = 0;
};

class SpriteBatch {
public:
    // Quads held before the batch sends them on by itself (a run that crosses it costs a call more).
    static constexpr int kMaxQuads = 8192;

    explicit SpriteBatch(BatchBackend* backend = nullptr);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // The backend, not owned; null: count only.
    void setBackend(BatchBackend* backend) { backend_ = backend; }
    BatchBackend* backend() const { return backend_; }

    // Starts a pass whose coordinates `viewProjection` maps to GL clip space. Sends any open pass first.
    void begin(const glm::mat4& viewProjection);
    // Sends what is queued (before the backend changes state: viewport, scissor, target) and ends the pass.
    void end();
    // Sends what is queued and keeps the pass open.
    void flush();
    // Drops what is queued without sending it (a picture kept from an earlier frame shows it).
    void discard() { rewind(0); }
    // Quads queued and not yet sent.
    int queuedQuads() const { return int(vertices_.size() / 4); }
    // Drops the quads queued after the first `quads` (a count queuedQuads() gave).
    void rewind(int quads);
    // A summary of what is queued: the quads, their textures (and texture versions), blend modes and
    // the pass's matrix. Equal summaries draw equal pictures.
    uint64_t queuedSignature() const;
    // A summary of every pass begun and quad queued since resetFrameSignature(), however they were
    // sent (or dropped for a kept picture): equal summaries of two frames draw equal pictures.
    uint64_t frameSignature() const { return frameSignature_; }
    void resetFrameSignature() { frameSignature_ = kSignatureSeed; }
    // Folds a value the batch does not see (a clear, a viewport) into the frame's summary.
    void addToFrameSignature(uint64_t v);
    bool isOpen() const { return open_; }
    const glm::mat4& viewProjection() const { return viewProjection_; }

    // A quad with any corners: bottom-left, bottom-right, top-right, top-left (after any rotation).
    void drawQuad(const Texture& texture, const Vec2 (&corners)[4], const UvRect& uv, Color color,
                  BlendMode blend = BlendMode::Alpha);
    // An axis-aligned rectangle of a texture.
    void drawRect(const Texture& texture, const Rect& rect, const UvRect& uv, Color color,
                  BlendMode blend = BlendMode::Alpha);
    // A rectangle of one colour.
    void fillRect(const Rect& rect, Color color, BlendMode blend = BlendMode::Alpha);
    // A line of `width` from a to b, in pass coordinates (debug drawing).
    void drawLine(Vec2 a, Vec2 b, float width, Color color);
    // A rectangle outline whose edges lie inside `rect`.
    void drawRectOutline(const Rect& rect, float width, Color color);

    // Draw calls (runs sent) and quads since the last resetStats().
    int drawCalls() const { return drawCalls_; }
    int quadCount() const { return quadsDrawn_; }
    void resetStats()
    {
        drawCalls_ = 0;
        quadsDrawn_ = 0;
    }

    // RGBA8 of a colour, channels clamped to 0..1.
    static uint32_t packColor(Color c);

private:
    void pushQuad(const Texture& texture, BlendMode blend, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                  uint32_t color);

    static constexpr uint64_t kSignatureSeed = 0x9e3779b97f4a7c15ull;

    BatchBackend* backend_ = nullptr;
    std::shared_ptr<Texture> white_;
    glm::mat4 viewProjection_{1.0f};
    std::vector<SpriteVertex> vertices_;
    std::vector<BatchRun> runs_;
    bool open_ = false;
    int drawCalls_ = 0;
    int quadsDrawn_ = 0;
    uint64_t frameSignature_ = kSignatureSeed;
};

} // namespace eng
