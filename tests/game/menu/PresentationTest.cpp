// The screen effect's material on the camera (made on first use, gone at once when switched off or
// disabled) and the one object kept across scene loads (the newest wins).
#include "engine/assets/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/menu/DontDestroy.h"
#include "game/menu/TVShader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Loads small scenes into a fresh test world and checks what two components leave behind. Effect
// puts a camera and a TVShader on one object, steps once and keeps raw pointers to both, good only
// while its world lives. The screen effect tests then flip the effect and the component and look
// at the camera without stepping in between, while the last test follows one object through scene
// changes.
struct Effect {
    test::TestWorld w;
    eng::Camera* camera = nullptr;
    game::TVShader* tv = nullptr;
    explicit Effect(const char* shader = R"("shader":"shaders/screen.frag")")
    {
        // The given text lands right after a comma, so it must be a complete JSON pair; the test
        // without a shader passes "enabled":true to fill the place.
        w.load(std::string(R"({"version":1,"objects":[{"name":"Main Camera","components":[{"type":"Camera"},
               {"type":"TVShader",)") +
               shader + "}]}]}");
        w.step();
        camera = w.find("/Main Camera")->getComponent<eng::Camera>();
        tv = w.find("/Main Camera")->getComponent<game::TVShader>();
    }
};

TEST(TVShader, DrawsTheCameraThroughItsShaderUntilSwitchedOffOrDisabled)
{
    Effect e;
    EXPECT_TRUE(e.tv->effectOn()) << "on unless the player turned it off";
    ASSERT_NE(e.tv->material(), nullptr);
    EXPECT_EQ(e.camera->postEffect().get(), e.tv->material());
    EXPECT_EQ(e.tv->material()->shader().path(), "shaders/screen.frag");

    e.tv->SetEffectOn(false);
    EXPECT_EQ(e.camera->postEffect(), nullptr);
    EXPECT_EQ(e.tv->material(), nullptr) << "the material goes at once";
    e.tv->SetEffectOn(true);
    ASSERT_NE(e.camera->postEffect(), nullptr);

    e.tv->setEnabled(false);
    EXPECT_EQ(e.camera->postEffect(), nullptr);
    EXPECT_EQ(e.tv->material(), nullptr);
    e.tv->setEnabled(true);
    EXPECT_NE(e.camera->postEffect(), nullptr) << "enabled again, a new material";

    // Two separate switches: with the effect off, disabling and enabling the component must not
    // bring the material back, as it did above.
    e.tv->SetEffectOn(false);
    e.tv->setEnabled(false);
    e.tv->setEnabled(true);
    EXPECT_EQ(e.camera->postEffect(), nullptr) << "switched off stays off through a disable";
}

TEST(TVShader, WithoutAShaderTheCameraDrawsPlain)
{
    Effect e(R"("enabled":true)");
    EXPECT_EQ(e.camera->postEffect(), nullptr);
    EXPECT_EQ(e.tv->material(), nullptr);
}

TEST(DontDestroy, TheObjectLivesOnAndANewerOneReplacesIt)
{
    test::TestWorld w;
    const char* scene =
        R"({"version":1,"objects":[{"name":"Keeper","components":[{"type":"DontDestroy"}]}]})";
    w.load(scene);
    w.step();
    // A Ref rather than a raw pointer, since it has to read as empty once the object is destroyed
    // further down.
    eng::Ref<game::DontDestroy> first = game::DontDestroy::instance;
    ASSERT_TRUE(first);
    w.scene().unloadNonPersistent();
    w.step();
    ASSERT_NE(w.find("/Keeper"), nullptr) << "kept across the load";
    EXPECT_EQ(game::DontDestroy::instance.get(), first.get());

    w.load(scene); // the next scene brings its own
    w.step();
    ASSERT_TRUE(game::DontDestroy::instance);
    EXPECT_FALSE(first) << "the older one is destroyed: the newest wins";
    std::vector<game::DontDestroy*> all;
    w.scene().findObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u) << "the older one is gone";
}

} // namespace
