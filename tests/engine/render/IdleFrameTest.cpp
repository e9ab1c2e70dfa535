// A frame whose picture would repeat the last one is not drawn again (a paused world, a still menu),
// and anything that changes the picture (a moved or recoloured sprite, new pixels in a texture, the
// screen's size, a camera's clear, a post effect's values or its time) draws it again.
#include "RecordingDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Says which materials read the time, as the GL device does from their shaders.
class TimedDevice : public test::RecordingDevice {
public:
    bool timed = false;
    bool changesWithTime(const Material&) override { return timed; }
};

// A camera and one sprite of a texture of its own (to change its pixels), drawn into a recording device.
struct Stage {
    Stage()
    {
        ok = world.load(R"({ "version": 1, "objects": [
            { "name": "Cam", "position": [0, 0, -10],
              "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
            { "name": "Hero", "position": [1, 1], "components": [ { "type": "SpriteRenderer" } ] } ] })");
        if (!ok)
            return;
        texture = Texture::solid(16, 16, 0xff00ffffu);
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        sprite->w = sprite->h = 16;
        world.scene().assets().put<Sprite>("idle", sprite);
        std::string error;
        find("/Hero")->getComponent<SpriteRenderer>()->sprite =
            world.scene().assets().load<Sprite>("idle", error);
        world.step();
        rs = world.scene().system<RenderSystem>();
        ok = rs != nullptr;
    }
    Object* find(const char* path) { return world.find(path); }
    // Two frames drawn alike: from now on an unchanged frame is recognised.
    void drawTwice()
    {
        rs->render(&device, w, h, time);
        rs->render(&device, w, h, time);
    }
    bool unchanged() { return rs->frameUnchanged(device, w, h, time); }

    test::TestWorld world;
    bool ok = false;
    std::shared_ptr<Texture> texture;
    RenderSystem* rs = nullptr;
    TimedDevice device;
    int w = 640, h = 360;
    float time = 1;
};

TEST(IdleFrame, AStillFrameIsRecognisedOnlyAfterTwoAlike)
{
    Stage s;
    ASSERT_TRUE(s.ok);
    s.rs->render(&s.device, s.w, s.h, s.time);
    EXPECT_FALSE(s.unchanged()) << "one frame says nothing yet";
    s.rs->render(&s.device, s.w, s.h, s.time);
    const size_t drawn = s.device.runs.size();
    EXPECT_TRUE(s.unchanged());
    EXPECT_TRUE(s.rs->lastStats().unchanged);
    EXPECT_EQ(s.rs->lastStats().drawCalls, 0);
    EXPECT_EQ(s.device.runs.size(), drawn) << "looking draws nothing";
    EXPECT_TRUE(s.unchanged()) << "and stays still";
}

TEST(IdleFrame, AnyChangeToThePictureDrawsItAgain)
{
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
    };
    const Case cases[] = {
        {"a sprite moved by a screen pixel",
         [](Stage& s) { s.find("/Hero")->setPosition(Vec3(1.03f, 1, 0)); }},
        {"a sprite tinted",
         [](Stage& s) {
             s.find("/Hero")->getComponent<SpriteRenderer>()->color = Color{1, 0, 0, 1};
         }},
        {"a sprite hidden", [](Stage& s) { s.find("/Hero")->setActive(false); }},
        {"new pixels in its texture",
         [](Stage& s) { s.texture->setPixels(16, 16, std::vector<uint8_t>(16 * 16 * 4, 0xff)); }},
        {"the camera moved", [](Stage& s) { s.find("/Cam")->setPosition(Vec3(0.5f, 0, -10)); }},
        {"the camera's clear colour",
         [](Stage& s) { s.find("/Cam")->getComponent<Camera>()->clearColor.g = 1; }},
        {"the screen's size", [](Stage& s) { s.w = 641; }},
        {"a post effect put on",
         [](Stage& s) {
             s.find("/Cam")->getComponent<Camera>()->setPostEffect(
                 std::make_shared<Material>(Asset<Shader>()));
         }},
    };
    for (const Case& c : cases) {
        Stage s;
        ASSERT_TRUE(s.ok) << c.what;
        s.drawTwice();
        ASSERT_TRUE(s.unchanged()) << c.what;
        c.change(s);
        EXPECT_FALSE(s.unchanged()) << c.what;
        s.drawTwice();
        EXPECT_TRUE(s.unchanged()) << c.what << ": still again after the change";
    }
}

TEST(IdleFrame, APostEffectThatReadsTheTimeIsNeverStill)
{
    Stage s;
    ASSERT_TRUE(s.ok);
    auto material = std::make_shared<Material>(Asset<Shader>());
    material->setFloat("uAmount", 0.5f);
    s.find("/Cam")->getComponent<Camera>()->setPostEffect(material);
    s.drawTwice();
    ++s.time;
    EXPECT_TRUE(s.unchanged()) << "an effect that does not read the time";
    material->setFloat("uAmount", 0.6f);
    EXPECT_FALSE(s.unchanged()) << "the effect's values changed";
    s.device.timed = true;
    s.drawTwice();
    EXPECT_TRUE(s.unchanged()) << "the same time";
    ++s.time;
    EXPECT_FALSE(s.unchanged()) << "a new time";
}

} // namespace
