// Batching: one draw call per run of quads sharing a texture and a blend mode.
#include "engine/render/SpriteBatch.h"
#include "RecordingDevice.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <string>

using namespace eng;

namespace {

// Checks how queued quads are grouped into draw calls and what vertex data comes out. Each test
// runs begin, a series of drawRect calls and end, and reads the results after end. Where a
// RecordingDevice is passed in, it keeps the runs and vertices it receives, so the batch's own
// counters can be compared with what arrived.
struct BatchCase {
    const char* name;
    std::string quads; // one letter a quad: texture a/b, upper case for additive
    int expectedCalls;
};

TEST(SpriteBatch, OneCallPerRunOfTextureAndBlend)
{
    const BatchCase cases[] = {
        {"empty", "", 0},
        {"one texture", "aaaaaaaa", 1},
        {"two textures in runs", "aaaabbbb", 2},
        {"alternating textures", "ababab", 6},
        {"blend change breaks a run", "aaAAaa", 3},
        {"back to a texture is a new run", "aabaa", 3},
    };
    auto a = Texture::solid(4, 4, 0xff0000ffu);
    auto b = Texture::solid(4, 4, 0x00ff00ffu);
    for (const BatchCase& c : cases) {
        test::RecordingDevice device;
        SpriteBatch batch(&device);
        batch.begin(glm::mat4(1));
        // Lower and upper case of a letter pick the same texture, so in "aaAAaa" only the blend
        // mode changes, which gives three runs of 2 quads.
        for (char q : c.quads) {
            const Texture& t = (q == 'a' || q == 'A') ? *a : *b;
            batch.drawRect(t, Rect{0, 0, 1, 1}, UvRect{}, Color{},
                           std::isupper(q) ? BlendMode::Additive : BlendMode::Alpha);
        }
        batch.end();
        EXPECT_EQ(batch.drawCalls(), c.expectedCalls) << c.name;
        EXPECT_EQ(int(device.runs.size()), c.expectedCalls) << c.name;
        EXPECT_EQ(batch.quadCount(), int(c.quads.size())) << c.name;
    }
}

TEST(SpriteBatch, CountsWithoutABackendAndSplitsAtCapacity)
{
    auto t = Texture::solid(1, 1, 0xffffffffu);
    SpriteBatch batch;
    batch.begin(glm::mat4(1));
    // One quad more than a batch can hold: texture and blend mode stay the same throughout, so the
    // second draw call can come only from the full buffer.
    for (int i = 0; i < SpriteBatch::kMaxQuads + 1; ++i)
        batch.drawRect(*t, Rect{0, 0, 1, 1}, UvRect{}, Color{});
    batch.end();
    EXPECT_EQ(batch.drawCalls(), 2);
    EXPECT_EQ(batch.quadCount(), SpriteBatch::kMaxQuads + 1);
}

TEST(SpriteBatch, QuadCornersUvsAndColourReachTheBackend)
{
    auto t = Texture::solid(2, 2, 0xffffffffu);
    test::RecordingDevice device;
    SpriteBatch batch(&device);
    batch.begin(glm::mat4(1));
    batch.drawRect(*t, Rect{1, 2, 3, 4}, UvRect{0.25f, 0.75f, 0.5f, 0.125f}, Color{1, 0, 0, 0.5f});
    batch.end();
    ASSERT_EQ(device.vertices.size(), 4u);
    const Vec2 corners[4] = {{1, 2}, {4, 2}, {4, 6}, {1, 6}};
    const Vec2 uvs[4] = {{0.25f, 0.75f}, {0.5f, 0.75f}, {0.5f, 0.125f}, {0.25f, 0.125f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(device.vertices[size_t(i)].position, corners[i]) << i;
        EXPECT_EQ(device.vertices[size_t(i)].uv, uvs[i]) << i;
        // Alpha 0.5 × 255 = 127.5 is rounded up to 128, 0x80 in the top byte; red 255 fills the
        // lowest.
        EXPECT_EQ(device.vertices[size_t(i)].color, 0x800000ffu) << i; // RGBA8, red lowest
    }
}

} // namespace
