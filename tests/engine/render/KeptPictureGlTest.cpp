// Through GL with SDL's offscreen driver: a frame whose tile layers come from the kept picture has
// the same pixels, byte for byte, as one drawn tile by tile; with letterbox bars (a viewport away
// from the corner), a second camera, a moving camera and the game's screen effect. (Screenshots
// draw into a picture of their own; the window's kept pictures are the same code upside down.)
// Skipped where no GL context can be made.
#include "engine/assets/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TileMapRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrontendFixture.h"
#include "engine/runtime/Frontends.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace eng;

namespace {

class KeptPictureGl : public test::FrontendFixture {
protected:
    void SetUp() override
    {
        start(320, 180, createOffscreenFrontend);
        if (!frontend_)
            return;
        std::string error;
        Scene& scene = engine_->scene();
        ASSERT_TRUE(loadSceneFile(scene, EMBERLEAP_FIXTURES_DIR "/render_sprite.json", error)) << error;
        // Art with every pixel different, so a tile shifted by one pixel shows.
        std::vector<uint8_t> solid(16 * 16 * 4), seeThrough(16 * 16 * 4);
        for (int i = 0; i < 16 * 16; ++i) {
            solid[size_t(i) * 4 + 0] = uint8_t(i * 7);
            solid[size_t(i) * 4 + 1] = uint8_t(i * 13 + 40);
            solid[size_t(i) * 4 + 2] = uint8_t(255 - i);
            solid[size_t(i) * 4 + 3] = 255;
            seeThrough[size_t(i) * 4 + 0] = 250;
            seeThrough[size_t(i) * 4 + 1] = uint8_t(i);
            seeThrough[size_t(i) * 4 + 2] = 30;
            seeThrough[size_t(i) * 4 + 3] = uint8_t(i % 3 == 0 ? 0 : i % 256);
        }
        addLayer("Back", solid, true, Vec2(-12, -8), 24, 16, -5);
        addLayer("Haze", seeThrough, false, Vec2(-12, -8), 24, 16, -4);
        addLayer("CornerBack", solid, true, Vec2(98, 98), 4, 4, -5);
        file_ =
            (std::filesystem::temp_directory_path() / ("kept_picture_" + std::to_string(getpid()) + ".png"))
                .string();
    }
    void TearDown() override
    {
        FrontendFixture::TearDown();
        if (!file_.empty())
            std::filesystem::remove(file_);
    }

    void addLayer(const std::string& name, const std::vector<uint8_t>& pixels, bool opaque, Vec2 at,
                  int columns, int rows, int order)
    {
        auto texture = std::make_shared<Texture>(16, 16, pixels);
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        sprite->w = sprite->h = 16;
        sprite->opaque = opaque;
        engine_->scene().assets().put<Sprite>(name, sprite);
        Object* o = engine_->scene().createObject(name);
        o->setPosition(Vec3(at, 0));
        auto* t = o->addComponent<TileMapRenderer>();
        std::string error;
        t->sprites.push_back(engine_->scene().assets().load<Sprite>(name, error));
        t->columns = columns;
        t->rows = rows;
        t->pixelSize = 1.0f / 16;
        t->cells.assign(size_t(columns * rows), 1);
        for (size_t i = 0; i < t->cells.size(); i += 3)
            t->cells[i] |= TileMapRenderer::kFlipX;
        t->orderInLayer = order;
    }

    RenderSystem& renderer() { return *engine_->scene().system<RenderSystem>(); }

    // The pixels of the next frame, drawn to the window first and then into the screenshot.
    std::vector<uint8_t> shoot(bool keep)
    {
        renderer().setKeepStaticPictures(keep);
        engine_->frame(0.02f);
        frontend_->draw(*engine_);
        return shootAgain();
    }
    // The same frame drawn into a screenshot once more.
    std::vector<uint8_t> shootAgain()
    {
        std::string error;
        EXPECT_TRUE(frontend_->screenshot(*engine_, file_, error)) << error;
        auto img = Texture::loadPng(file_, error);
        EXPECT_TRUE(img) << error;
        return img ? img->pixels() : std::vector<uint8_t>{};
    }

    std::string file_;
};

TEST_F(KeptPictureGl, KeptTileLayersGiveTheSamePixelsAsDrawingThem)
{
    Object* cam = engine_->scene().findPath("/Main Camera");
    std::string error;
    Asset<Shader> screen = engine_->assets().load<Shader>("shaders/screen.frag", error);
    ASSERT_TRUE(screen) << error;
    struct Case {
        const char* name;
        Vec3 camera;
        bool effect;
    };
    const Case cases[] = {
        {"standing", Vec3(0, 0, -10), false},
        {"moved by a fraction of a pixel", Vec3(0.37f, -0.21f, -10), false},
        {"with the screen effect", Vec3(0.37f, -0.21f, -10), true},
        {"moved with the screen effect", Vec3(-1.5f, 0.6f, -10), true},
    };
    for (const Case& c : cases) {
        cam->setPosition(c.camera);
        if (c.effect)
            cam->getComponent<Camera>()->setPostEffect(std::make_shared<Material>(screen));
        const std::vector<uint8_t> drawn = shoot(false);
        const std::vector<uint8_t> recorded = shoot(true);
        const RenderStats& stats = renderer().lastStats();
        EXPECT_EQ(stats.keptRecorded + stats.keptShown, 2) << c.name << ": both cameras' layers kept";
        const std::vector<uint8_t> shown = shootAgain();
        EXPECT_EQ(renderer().lastStats().keptShown, 2)
            << c.name << ": both cameras' layers from kept pictures";
        ASSERT_FALSE(drawn.empty());
        EXPECT_TRUE(drawn == recorded) << c.name << ": the frame that made the kept picture";
        EXPECT_TRUE(drawn == shown) << c.name << ": a frame shown from the kept picture";
    }
}

} // namespace
