// The leading static pictures of a camera (tile layers behind everything that moves) are drawn once
// into a kept picture and shown from it while what they draw stays the same; any change in them
// draws them again, and what comes after them is drawn every frame as before.
#include "RecordingDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TileMapRenderer.h"
#include "support/TestWorld.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Keeps pictures the way the GL device does: shown while the slot holds the same signature, clear
// colour and size, recorded again otherwise. Counts what went into the kept picture.
class KeepingDevice : public test::RecordingDevice {
public:
    struct Slot {
        bool valid = false;
        uint64_t signature = 0;
        Color clear;
        float w = 0, h = 0;
    };
    Slot slots[kKeptPictureSlots];
    int shown = 0, recorded = 0, asked = 0;
    size_t recordStart = 0, recordedQuads = 0;
    int recordingSlot = -1;

    KeptPicture keepPicture(int slot, const Rect& v, Color clear, uint64_t signature) override
    {
        ++asked;
        Slot& s = slots[slot];
        if (s.valid && s.signature == signature && s.clear == clear && s.w == v.w && s.h == v.h) {
            ++shown;
            return KeptPicture::Shown;
        }
        s = Slot{false, signature, clear, v.w, v.h};
        recordingSlot = slot;
        recordStart = vertices.size();
        return KeptPicture::Recording;
    }
    void endKeptPicture() override
    {
        slots[recordingSlot].valid = true;
        recordingSlot = -1;
        recordedQuads = (vertices.size() - recordStart) / 4;
        ++recorded;
    }
    void reset()
    {
        runs.clear();
        vertices.clear();
        clears.clear();
        shown = recorded = asked = 0;
        recordedQuads = 0;
    }
};

// A backdrop grid (order 0), a figure between it and the ground (order 5), the ground grid (order 10)
// and a second backdrop of another room, switched off.
class KeptPicture : public ::testing::Test {
protected:
    KeptPicture()
    {
        auto tile = std::make_shared<Sprite>();
        tileTexture = Texture::solid(16, 16, 0x336699ffu);
        tile->texture = tileTexture;
        tile->w = tile->h = 16;
        tile->opaque = true;
        w.scene().assets().put<Sprite>("tile", tile);
        auto figure = std::make_shared<Sprite>();
        figure->texture = Texture::solid(16, 16, 0xff0000ffu);
        figure->w = figure->h = 16;
        w.scene().assets().put<Sprite>("figure", figure);
        w.load(R"({ "version": 1, "objects": [
            { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
            { "name": "Back", "position": [-8, -4, 0], "components": [ { "type": "TileMapRenderer", "sprites": [ "tile" ],
              "columns": 16, "rows": 8, "pixelSize": 0.0625 } ] },
            { "name": "Other", "position": [-8, -4, 0], "components": [ { "type": "TileMapRenderer",
              "sprites": [ "tile" ], "columns": 4, "rows": 4, "pixelSize": 0.0625, "orderInLayer": 1 } ] },
            { "name": "Hero", "components": [ { "type": "SpriteRenderer", "sprite": "figure", "orderInLayer": 5 } ] },
            { "name": "Ground", "position": [-8, -4, 0], "components": [ { "type": "TileMapRenderer", "sprites": [ "tile" ],
              "columns": 16, "rows": 2, "pixelSize": 0.0625, "orderInLayer": 10 } ] } ] })");
        for (const char* name : {"/Back", "/Ground"}) {
            auto* t = w.find(name)->getComponent<TileMapRenderer>();
            t->cells.assign(size_t(t->columns * t->rows), 1);
        }
        other = w.find("/Other")->getComponent<TileMapRenderer>();
        other->cells.assign(16, 1);
        other->object().setActive(false);
        w.step();
    }

    RenderSystem& renderer() { return *w.scene().system<RenderSystem>(); }
    void frame()
    {
        device.reset();
        renderer().render(&device, 320, 180, 0);
    }

    test::TestWorld w;
    KeepingDevice device;
    TileMapRenderer* other = nullptr;
    std::shared_ptr<Texture> tileTexture;
};

constexpr size_t kBackQuads = 16 * 8; // the whole backdrop is in view
constexpr size_t kHeroAndGround = 1 + 16 * 2;

TEST_F(KeptPicture, TheBackdropIsDrawnOnceAndThenShownFromTheKeptPicture)
{
    frame();
    EXPECT_EQ(device.recorded, 1);
    EXPECT_EQ(device.recordedQuads, kBackQuads);
    EXPECT_EQ(device.vertices.size() / 4, kBackQuads + kHeroAndGround);
    EXPECT_TRUE(device.clears.empty()) << "the kept picture holds the camera's clear";
    const std::vector<SpriteVertex> after(device.vertices.begin() + kBackQuads * 4, device.vertices.end());

    frame();
    EXPECT_EQ(device.shown, 1);
    EXPECT_EQ(device.recorded, 0);
    EXPECT_TRUE(device.clears.empty());
    // Only what comes after the backdrop is drawn, the same quads as before.
    ASSERT_EQ(device.vertices.size(), after.size());
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(0, std::memcmp(&device.vertices[i], &after[i], sizeof(SpriteVertex))) << "vertex " << i;
    EXPECT_EQ(renderer().lastStats().keptShown, 1);
}

TEST_F(KeptPicture, AChangeInTheBackdropDrawsItAgain)
{
    auto* back = w.find("/Back")->getComponent<TileMapRenderer>();
    auto* hero = w.find("/Hero");
    auto* cam = w.find("/Cam");
    struct Case {
        const char* name;
        std::function<void()> change;
        bool redraws;
    };
    const Case cases[] = {
        {"the hero moves (it is in front)", [&] { hero->setPosition(Vec3(1, 0, 0)); }, false},
        {"an animated tile changes", [&] { back->cells[5] = 1 | TileMapRenderer::kFlipX; }, true},
        {"another room's layer switches on", [&] { other->object().setActive(true); }, true},
        {"the camera moves", [&] { cam->setPosition(Vec3(0.5f, 0, -10)); }, true},
        {"the layer is tinted",
         [&] {
             back->color = Color{1, 0.5f, 0.5f, 1};
         },
         true},
        {"the clear colour changes",
         [&] {
             cam->getComponent<Camera>()->clearColor = Color{0, 0, 1, 1};
         },
         true},
        {"the tile's pixels change",
         [&] {
             std::vector<uint8_t> px(16 * 16 * 4, 0xff);
             tileTexture->setPixels(16, 16, std::move(px));
         },
         true},
    };
    for (const Case& c : cases) {
        frame();
        frame();
        ASSERT_EQ(device.shown, 1) << c.name << ": settled before the change";
        c.change();
        w.step();
        frame();
        EXPECT_EQ(device.recorded, c.redraws ? 1 : 0) << c.name;
        EXPECT_EQ(device.shown, c.redraws ? 0 : 1) << c.name;
    }
}

TEST_F(KeptPicture, APictureThatIsNotStaticEndsTheRun)
{
    // The hero moves behind the second room's backdrop: the run ends at the hero, which is drawn
    // every frame with everything after it, over the kept first backdrop only.
    other->object().setActive(true);
    w.find("/Hero")->getComponent<SpriteRenderer>()->orderInLayer = 0;
    w.step();
    frame();
    EXPECT_EQ(device.recorded, 1);
    EXPECT_EQ(device.recordedQuads, kBackQuads) << "the run stops at the hero";
    EXPECT_EQ(device.vertices.size() / 4, kBackQuads + 16 + kHeroAndGround);
    frame();
    EXPECT_EQ(device.shown, 1);
    EXPECT_EQ(device.vertices.size() / 4, 16 + kHeroAndGround) << "the second backdrop drawn over the hero";
}

TEST_F(KeptPicture, NotKeptWhenSwitchedOffOrWithoutAClear)
{
    renderer().setKeepStaticPictures(false);
    frame();
    frame();
    EXPECT_EQ(device.asked, 0);
    EXPECT_EQ(device.vertices.size() / 4, kBackQuads + kHeroAndGround);
    EXPECT_EQ(device.clears.size(), 1u);

    renderer().setKeepStaticPictures(true);
    w.find("/Cam")->getComponent<Camera>()->clearFlags = ClearFlags::None;
    frame();
    EXPECT_EQ(device.asked, 0) << "a kept picture would paint over what the camera leaves";
    EXPECT_EQ(device.vertices.size() / 4, kBackQuads + kHeroAndGround);
}

} // namespace
