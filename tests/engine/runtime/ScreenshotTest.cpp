// Drawing through GL with SDL's offscreen driver: a known sprite appears where the camera puts it,
// letterbox bars, a second camera in a pixel rectangle, a post effect. Skipped where no GL context
// can be made.
#include "FrontendFixture.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Frontends.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace eng;

namespace {

constexpr uint32_t kMagenta = 0xff00ffffu, kWhite = 0xffffffffu, kBlack = 0x000000ffu;
constexpr uint32_t kClear = 0x000080ffu, kGreen = 0x00ff00ffu;

class Screenshot : public test::FrontendFixture {
protected:
    void SetUp() override
    {
        start(320, 180, createOffscreenFrontend);
        if (!frontend_)
            return;
        std::string error;
        ASSERT_TRUE(loadSceneFile(engine_->scene(), EMBERLEAP_FIXTURES_DIR "/render_sprite.json", error))
            << error;
        file_ =
            (std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(getpid()) + ".png"))
                .string();
    }
    void TearDown() override
    {
        FrontendFixture::TearDown();
        if (!file_.empty())
            std::filesystem::remove(file_);
    }

    std::shared_ptr<Texture> shoot()
    {
        engine_->frame(0.02f);
        frontend_->draw(*engine_);
        std::string error;
        EXPECT_TRUE(frontend_->screenshot(*engine_, file_, error)) << error;
        auto img = Texture::loadPng(file_, error);
        EXPECT_TRUE(img) << error;
        return img;
    }

    std::string file_;
};

// 320 × 180 screen, orthographic size 5, pixel-perfect: 160 art pixels at 1 px each, 10 px bars.
// The figure's centre (2, 1) lands at x 160 + 32, y 10 + 80 + 16 (from the bottom); its 16 px start
// at x 184 and at row 66 from the top.
TEST_F(Screenshot, TheFigureAppearsWhereTheCameraPutsIt)
{
    auto img = shoot();
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), 320);
    ASSERT_EQ(img->height(), 180);
    struct Probe {
        int x, y;
        uint32_t rgba;
        const char* what;
    } probes[] = {
        {184, 66, kMagenta, "the marker, the figure's top-left pixel"},
        {185, 66, kWhite, "white square"},
        {188, 66, kBlack, "black square"},
        {199, 81, kWhite, "the figure's bottom-right pixel (drawn over the red one behind it)"},
        {183, 66, kClear, "left of the figure"},
        {200, 81, kClear, "right of the figure"},
        {184, 65, kClear, "above the figure"},
        {300, 5, kBlack, "the top letterbox bar"},
        {300, 175, kBlack, "the bottom letterbox bar"},
        {300, 12, kClear, "just inside the picture"},
        {5, 175, kGreen, "the corner camera's pixel rectangle"},
        {31, 160, kGreen, "the corner camera's top-right pixel"},
        {32, 160, kClear, "beside the corner camera"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(img->pixel(p.x, p.y), p.rgba)
            << p.what << " at " << p.x << "," << p.y << ": " << std::hex << img->pixel(p.x, p.y);
}

TEST_F(Screenshot, APostEffectRedrawsTheCamerasPicture)
{
    std::string error;
    auto invert = Shader::fromSource("invert", R"(
        precision mediump float;
        in vec2 vUv;
        uniform sampler2D uImage;
        uniform float uAmount;
        out vec4 fragColor;
        void main() { vec4 c = texture(uImage, vUv); fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, uAmount), 1.0); }
    )",
                                     error);
    ASSERT_TRUE(invert) << error;
    auto material = std::make_shared<Material>(Asset<Shader>(invert, "invert"));
    material->setFloat("uAmount", 1.0f);
    Camera* cam = engine_->scene().findPath("/Main Camera")->getComponent<Camera>();
    cam->setPostEffect(material);
    auto img = shoot();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(184, 66), 0x00ff00ffu) << std::hex << img->pixel(184, 66); // magenta inverted
    EXPECT_EQ(img->pixel(188, 66), kWhite);                                         // black inverted
    EXPECT_EQ(img->pixel(300, 5), kBlack);                                          // bars untouched
    EXPECT_EQ(img->pixel(5, 175), kGreen);                                          // other camera untouched

    cam->clearPostEffect();
    img = shoot();
    EXPECT_EQ(img->pixel(184, 66), kMagenta);
}

// The game's own screen effect keeps the art readable: every colour stays close to what the camera
// drew (only a gentle darkening, never a shift of hue or a blur), the black and white squares keep
// their contrast, and the bars and the other camera are left alone.
TEST_F(Screenshot, TheGamesScreenEffectIsGentle)
{
    std::string error;
    Asset<Shader> screen = engine_->assets().load<Shader>("shaders/screen.frag", error);
    ASSERT_TRUE(screen) << error;
    Camera* cam = engine_->scene().findPath("/Main Camera")->getComponent<Camera>();
    cam->setPostEffect(std::make_shared<Material>(screen));
    LogCapture log;
    auto img = shoot();
    ASSERT_TRUE(img);
    EXPECT_EQ(log.count("does not compile"), 0);
    auto channel = [](uint32_t rgba, int shift) { return int((rgba >> shift) & 0xff); };
    struct Probe {
        int x, y;
        uint32_t plain;
    } probes[] = {
        {184, 66, kMagenta}, {185, 66, kWhite}, {188, 66, kBlack}, {300, 12, kClear}, {160, 90, kClear}};
    for (const Probe& p : probes) {
        const uint32_t got = img->pixel(p.x, p.y);
        for (int shift : {24, 16, 8}) {
            const int plain = channel(p.plain, shift), now = channel(got, shift);
            EXPECT_LE(now, plain + 8) << p.x << "," << p.y << ": " << std::hex << got;
            EXPECT_GE(now, plain * 0.7f - 1) << p.x << "," << p.y << ": " << std::hex << got;
        }
    }
    EXPECT_GE(channel(img->pixel(185, 66), 16) - channel(img->pixel(188, 66), 16), 180) << "white on black";
    EXPECT_EQ(img->pixel(300, 5), kBlack);
    EXPECT_EQ(img->pixel(5, 175), kGreen);
}

TEST_F(Screenshot, AShaderThatDoesNotCompileIsReportedAndThePictureDrawnUnchanged)
{
    std::string error;
    auto broken = Shader::fromSource("shaders/broken.frag",
                                     "out vec4 fragColor; void main() { fragColor = nope; }", error);
    ASSERT_TRUE(broken);
    Camera* cam = engine_->scene().findPath("/Main Camera")->getComponent<Camera>();
    cam->setPostEffect(std::make_shared<Material>(Asset<Shader>(broken, "shaders/broken.frag")));
    LogCapture log;
    auto img = shoot();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(184, 66), kMagenta);
    EXPECT_EQ(log.count("post effect shaders/broken.frag does not compile"), 1);
    shoot();
    EXPECT_EQ(log.count("does not compile"), 1);
}

TEST_F(Screenshot, AnUnwritableFileIsOneLine)
{
    engine_->frame(0.02f);
    std::string error;
    EXPECT_FALSE(frontend_->screenshot(*engine_, "/nonexistent-dir/x.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

// Magnified art (orthographic size 5 = 160 art pixels high) with the camera's art size set: a post
// effect draws it at its own size and scales it to the screen once. Through an effect that only
// copies, the picture is the one drawn straight to the screen, pixel for pixel, at whole screen
// pixels per art pixel, with the camera on and off the art's grid. (At uneven scales the straight
// picture puts sprites on whole screen pixels, the art-size one on whole art pixels: their edges may
// then lie a screen pixel apart.)
class MagnifiedArt : public test::FrontendFixture,
                     public ::testing::WithParamInterface<std::tuple<int, int, bool>> {
protected:
    void SetUp() override
    {
        const auto [w, h, pixelPerfect] = GetParam();
        start(w, h, createOffscreenFrontend);
        if (!frontend_)
            return;
        std::string error;
        ASSERT_TRUE(loadSceneFile(engine_->scene(), EMBERLEAP_FIXTURES_DIR "/render_sprite.json", error))
            << error;
        camera_ = engine_->scene().findPath("/Main Camera")->getComponent<Camera>();
        camera_->pixelPerfect = pixelPerfect;
        camera_->artPixelsPerUnit = 16;
        file_ = (std::filesystem::temp_directory_path() / ("art_test_" + std::to_string(getpid()) + ".png"))
                    .string();
    }
    void TearDown() override
    {
        FrontendFixture::TearDown();
        if (!file_.empty())
            std::filesystem::remove(file_);
    }
    std::vector<uint8_t> shoot()
    {
        engine_->frame(0.02f);
        std::string error;
        EXPECT_TRUE(frontend_->screenshot(*engine_, file_, error)) << error;
        auto img = Texture::loadPng(file_, error);
        return img ? img->pixels() : std::vector<uint8_t>();
    }

    Camera* camera_ = nullptr;
    std::string file_;
};

TEST_P(MagnifiedArt, ThroughACopyingEffectThePictureIsTheStraightOne)
{
    std::string error;
    auto copy = Shader::fromSource("copy", R"(
        precision mediump float;
        in vec2 vUv;
        uniform sampler2D uImage;
        out vec4 fragColor;
        void main() { fragColor = texture(uImage, vUv); }
    )",
                                   error);
    ASSERT_TRUE(copy) << error;
    auto material = std::make_shared<Material>(Asset<Shader>(copy, "copy"));
    // On the grid, then a third of an art pixel off it (the picture's grid stays the world's).
    for (float x : {0.0f, 1.0f / 48}) {
        camera_->object().setPosition(Vec3(x, 0, -10));
        camera_->clearPostEffect();
        const std::vector<uint8_t> straight = shoot();
        camera_->setPostEffect(material);
        const std::vector<uint8_t> drawn = shoot();
        ASSERT_FALSE(straight.empty());
        ASSERT_EQ(drawn.size(), straight.size());
        size_t differ = 0;
        for (size_t i = 0; i < drawn.size(); i += 4)
            differ += std::memcmp(&drawn[i], &straight[i], 4) != 0;
        EXPECT_EQ(differ, 0u) << "pixels that differ, camera at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MagnifiedArt,
                         ::testing::Values(std::make_tuple(640, 360, true), std::make_tuple(960, 540, true),
                                           std::make_tuple(960, 480, false)));

} // namespace
