// settings/physics.json: the shipped file, every kind of broken file (one clear line), and what the
// settings do (layer names, the collision matrix, gravity) in a scene made without the full engine.
#include "PhysicsTestSupport.h"

#include "engine/assets/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/ProgressStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace physics_test;
using Json = nlohmann::json;

struct BrokenCase {
    const char* name;
    const char* json;
    const char* message; // expected part of the line
};

class BrokenSettings : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSettings, AreOneClearLine)
{
    eng::PhysicsSettings s;
    std::string error;
    ASSERT_FALSE(eng::parsePhysicsSettings(Json::parse(GetParam().json), "settings/physics.json", s, error));
    EXPECT_EQ(error.rfind("settings/physics.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

const BrokenCase kBroken[] = {
    {"not_an_object", "[]", "top level: expected an object"},
    {"no_version", "{}", "version: missing"},
    {"newer_version", R"({"version":2})", "version: expected 1, got 2"},
    {"unknown_key", R"({"version":1,"gravty":[0,-9.81]})", "gravty: unknown key"},
    {"gravity_not_a_pair", R"({"version":1,"gravity":[0]})", "gravity: expected [x, y], got [0]"},
    {"iterations_zero", R"({"version":1,"velocityIterations":0})",
     "velocityIterations: expected a whole number"},
    {"layer_index_too_big", R"({"version":1,"layers":{"32":"Extra"}})",
     "layers.\"32\": expected a layer index from 0 to 31"},
    {"layer_index_not_a_number", R"({"version":1,"layers":{"top":"Extra"}})",
     "layers.\"top\": expected a layer index"},
    {"layer_name_empty", R"({"version":1,"layers":{"3":""}})", "layers.\"3\": expected a layer name"},
    {"layer_name_twice", R"({"version":1,"layers":{"3":"Water","4":"Water"}})", "\"Water\" is used twice"},
    {"ignored_pair_unknown_layer",
     R"({"version":1,"layers":{"0":"Default"},"ignoreCollisions":[["Default","Lava"]]})",
     "ignoreCollisions[0]: unknown layer \"Lava\""},
    {"ignored_pair_not_a_pair", R"({"version":1,"ignoreCollisions":[["Default"]]})",
     "ignoreCollisions[0]: expected [\"LayerA\", \"LayerB\"]"},
    {"negative_friction", R"({"version":1,"materials":{"Ice":{"friction":-1}}})",
     "materials.Ice.friction: expected 0 or more"},
    {"material_unknown_key", R"({"version":1,"materials":{"Ice":{"grip":1}}})",
     "materials.Ice: unknown key \"grip\""},
    {"default_material_not_an_object", R"({"version":1,"defaultMaterial":3})", "defaultMaterial: expected {"},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenSettings, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, ParsesEveryKey)
{
    eng::PhysicsSettings s;
    std::string error;
    ASSERT_TRUE(
        eng::parsePhysicsSettings(Json::parse(R"({"version":1,"gravity":[1,-20],"velocityIterations":6,
        "positionIterations":2,"layers":{"0":"Default","7":"Lava","31":"Last"},
        "ignoreCollisions":[["Lava","Last"]],"defaultMaterial":{"friction":0.6},
        "materials":{"Ice":{"friction":0,"bounciness":0.1}}})"),
                                  "f", s, error))
        << error;
    EXPECT_EQ(s.gravity, eng::Vec2(1, -20));
    EXPECT_EQ(s.velocityIterations, 6);
    EXPECT_EQ(s.positionIterations, 2);
    EXPECT_EQ(s.layerNames[7], "Lava");
    EXPECT_EQ(s.layerNames[1], "") << "the file names every layer there is";
    EXPECT_FALSE(s.layersCollide(7, 31));
    EXPECT_FALSE(s.layersCollide(31, 7));
    EXPECT_TRUE(s.layersCollide(7, 7));
    EXPECT_TRUE(s.layersCollide(0, 31));
    EXPECT_EQ(s.defaultMaterial.friction, 0.6f);
    bool known = false;
    EXPECT_EQ(s.material("Ice", &known).bounciness, 0.1f);
    EXPECT_TRUE(known);
    EXPECT_EQ(s.material("Mud", &known).friction, 0.6f);
    EXPECT_FALSE(known);
}

TEST(Settings, ShippedFileNamesTheGamesLayers)
{
    World w;
    for (const char* name : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Player", "Ground",
                             "BorderWall", "Slippery", "Enemy", "Trigger", "Bullet", "Platform", "Props"})
        EXPECT_GE(w.scene().layers().find(name), 0) << name;
    EXPECT_EQ(w.physics().gravity(), eng::Vec2(0, -9.81f));
    EXPECT_EQ(w.physics().settings().defaultMaterial.friction, 0.4f);
}

class TempAssets {
public:
    TempAssets()
        : root_(std::filesystem::temp_directory_path() /
                ("emberleap_physics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(root_ / "settings");
    }
    ~TempAssets() { std::filesystem::remove_all(root_); }
    void write(const std::string& text) { std::ofstream(root_ / "settings" / "physics.json") << text; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// A scene with only the physics module: no engine, no other settings.
class BareScene {
public:
    explicit BareScene(const std::filesystem::path& assetRoot = {})
        : assets(assetRoot), scene(input, prefs, assets, types)
    {
        eng::registerPhysicsTypes(types);
        registerTestTypes(types);
        gLogs.clear();
    }
    ~BareScene()
    {
        scene.clear();
        gLogs.clear();
    }
    bool load(const char* json)
    {
        std::string error;
        const bool ok = eng::loadSceneObjects(scene, Json::parse(json), "<test>", error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            scene.runFrame(0.02f);
    }

    eng::Input input;
    eng::ProgressStore prefs;
    eng::AssetDatabase assets;
    eng::TypeRegistry types;
    eng::Scene scene;
};

TEST(Settings, BrokenOrMissingFileStopsTheEngineWithOneLine)
{
    TempAssets dir;
    {
        BareScene bare(dir.root());
        std::string error;
        EXPECT_FALSE(eng::installEngineSystems(bare.scene, nullptr, error));
        EXPECT_NE(error.find("physics.json: cannot open the file"), std::string::npos) << error;
        EXPECT_EQ(bare.scene.system<eng::PhysicsWorld>(), nullptr);
    }
    dir.write("{ \"version\": 1, \"layers\": { \"0\": \"Default\", } }");
    {
        BareScene bare(dir.root());
        std::string error;
        EXPECT_FALSE(eng::installEngineSystems(bare.scene, nullptr, error));
        EXPECT_EQ(error.rfind("settings/physics.json: not valid JSON", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    dir.write(R"({"version":1,"layers":{"0":"Default"},"gravity":[0,-1e999]})");
    {
        BareScene bare(dir.root());
        std::string error;
        EXPECT_FALSE(eng::installEngineSystems(bare.scene, nullptr, error));
        EXPECT_EQ(error.rfind("settings/physics.json: not valid JSON", 0), 0u) << error;
    }
    dir.write(R"({"version":1,"layers":{"0":"Default","1":"Default"}})");
    {
        BareScene bare(dir.root());
        std::string error;
        EXPECT_FALSE(eng::installEngineSystems(bare.scene, nullptr, error));
        EXPECT_EQ(error, "settings/physics.json: layers.\"1\": the layer name \"Default\" is used twice");
        EXPECT_EQ(bare.scene.layers().find("UI"), 5) << "the layer table is left as it was";
    }
}

TEST(Settings, CollisionMatrixKeepsIgnoredLayersApartAlsoAfterALayerChange)
{
    eng::PhysicsSettings s;
    std::string error;
    ASSERT_TRUE(eng::parsePhysicsSettings(Json::parse(R"({"version":1,"gravity":[0,-20],
        "layers":{"0":"Default","8":"Player","9":"Ground","14":"Bullet","20":"Ghost"},
        "ignoreCollisions":[["Player","Bullet"],["Ghost","Ground"]]})"),
                                          "f", s, error));
    BareScene bare;
    eng::installPhysics(bare.scene, s);
    EXPECT_EQ(bare.scene.layers().find("Ghost"), 20);
    EXPECT_EQ(bare.scene.layers().find("UI"), -1) << "only the file's layers are named";
    ASSERT_TRUE(bare.load(R"({"version":1,"objects":[
      {"name":"Shot","layer":"Bullet","components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true},{"type":"Recorder"}]},
      {"name":"Ball","layer":"Player","components":[{"type":"Body2D","gravityScale":0},{"type":"CircleCollider"},
                                                    {"type":"Recorder"}]},
      {"name":"Ground","layer":"Ground","position":[10,0],"components":[{"type":"BoxCollider","size":[4,1]}]},
      {"name":"Ghost","layer":"Ghost","position":[10,3],"components":[{"type":"Body2D"},{"type":"CircleCollider"}]}]})"));
    bare.step(2);
    EXPECT_TRUE(gLogs["Shot"].empty()) << "Player and Bullet never meet";
    eng::Object* ball = bare.scene.findPath("/Ball");
    ball->setLayer(0);
    bare.step(1);
    EXPECT_EQ(gLogs["Shot"], std::vector<std::string>{"enter:Ball@3"});
    ball->setLayer(8);
    bare.step(1);
    EXPECT_EQ(gLogs["Shot"].back(), "exit:Ball@4");
    // The ghost falls at the file's gravity, and through the ground.
    eng::Object* ghost = bare.scene.findPath("/Ghost");
    EXPECT_NEAR(ghost->getComponent<eng::Body2D>()->velocity().y, -20 * 0.08f, 1e-3);
    bare.step(40);
    EXPECT_LT(ghost->position().y, -2);
}

} // namespace
