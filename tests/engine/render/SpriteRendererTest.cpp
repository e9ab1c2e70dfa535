// Sprite renderers in a scene: batching of an atlas, draw order, culling, pixel snapping, mirroring,
// colours, and the sprite asset loader.
#include "engine/render/SpriteRenderer.h"
#include "RecordingDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Builds small scenes as JSON text, loads them into a TestWorld and checks what the scene's
// RenderSystem makes of their sprites. A render call either gets null and is judged by lastStats,
// or gets a RecordingDevice and is judged by its vertices, four to a picture in drawing order, so
// index 0 belongs to the picture drawn first. The last tests load sprites by name and check the
// error texts.
const char* kCamera = R"({ "name": "Cam", "position": [0, 0, -10],
    "components": [ { "type": "Camera", "orthographicSize": 5 } ] })";

// The comma after the camera is left out when there are no objects, since JSON allows no trailing
// comma.
std::string sceneWith(const std::string& objects)
{
    return std::string(R"({ "version": 1, "objects": [ )") + kCamera + (objects.empty() ? "" : ", ") +
           objects + "] }";
}

// The extra text lands straight after the sprite's closing quote, so it must bring its own leading
// comma, as in , "orderInLayer": 2. Names go in unescaped and must hold no quotes or backslashes.
std::string spriteObject(const std::string& name, const std::string& sprite, float x, float y,
                         const std::string& extra = "")
{
    return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "components": [ { "type": "SpriteRenderer", "sprite": ")" + sprite + "\"" + extra + " } ] }";
}

RenderSystem& renderer(test::TestWorld& w)
{
    RenderSystem* rs = w.scene().system<RenderSystem>();
    EXPECT_NE(rs, nullptr);
    return *rs;
}

TEST(SpriteRenderer, ManySpritesOfOneAtlasTakeOneDrawCall)
{
    const char* names[] = {"hero/stand_0", "hero/walk_1", "test/figure", "hats/hat3"};
    std::string objects;
    // A grid of 20 columns and 20 rows, x from -5 to 4.5 and y from -4 to 3.6, inside the camera's
    // view so that culling takes none of the 400 away.
    for (int i = 0; i < 400; ++i) {
        if (i)
            objects += ", ";
        // Orders 0 and 2 around the picture of another texture added below at order 1.
        std::string name = "S";
        name += std::to_string(i); // (a literal + temporary here trips a false -Wrestrict in GCC 12)
        objects += spriteObject(name, names[i % 4], float(i % 20) * 0.5f - 5, float(i / 20) * 0.4f - 4,
                                i < 200 ? "" : R"(, "orderInLayer": 2)");
    }
    test::TestWorld w;
    ASSERT_TRUE(w.load(sceneWith(objects)));
    w.step();
    RenderSystem& rs = renderer(w);
    rs.render(nullptr, 1280, 720, 0);
    EXPECT_EQ(rs.lastStats().pictures, 400);
    EXPECT_EQ(rs.lastStats().quads, 400);
    // Orders 0 and 2 are neighbours while nothing has order 1, and all four names come from one
    // texture, so the two halves join into one run.
    EXPECT_EQ(rs.lastStats().drawCalls, 1);

    // A picture of another texture in the middle of the order splits the run.
    auto other = std::make_shared<Sprite>();
    other->texture = Texture::solid(16, 16, 0xff00ffffu);
    other->w = other->h = 16;
    w.scene().assets().put<Sprite>("other", other);
    Object* odd = w.scene().createObject("Odd");
    auto* r = odd->addComponent<SpriteRenderer>();
    std::string error;
    r->sprite = w.scene().assets().load<Sprite>("other", error);
    r->orderInLayer = 1;
    // Now the runs are 200 atlas quads, the odd one, and 200 more atlas quads.
    rs.render(nullptr, 1280, 720, 0);
    EXPECT_EQ(rs.lastStats().drawCalls, 3);
}

struct OrderCase {
    const char* name;
    std::string first, second; // extra fields of the red and the blue picture
    bool redFirst;
};

TEST(SpriteRenderer, DrawOrderFollowsLayerThenOrderThenDepth)
{
    // Pictures without these fields count as order 0 in the default layer, which comes after
    // Background: in the third case red at order 9 still precedes blue at -9 because its layer is
    // drawn first.
    const OrderCase cases[] = {
        {"registration order among equals", "", "", true},
        {"sorting layer", R"(, "sortingLayer": "Foreground")", R"(, "sortingLayer": "Background")", false},
        {"layer beats order", R"(, "sortingLayer": "Background", "orderInLayer": 9)",
         R"(, "orderInLayer": -9)", true},
        {"order in layer", R"(, "orderInLayer": 2)", R"(, "orderInLayer": 1)", false},
    };
    for (const OrderCase& c : cases) {
        test::TestWorld w;
        ASSERT_TRUE(w.load(sceneWith(
            spriteObject("Red", "test/figure", 0, 0, R"(, "color": [1, 0, 0, 1])" + c.first) + ", " +
            spriteObject("Blue", "test/figure", 0, 0, R"(, "color": [0, 0, 1, 1])" + c.second))));
        test::RecordingDevice device;
        renderer(w).render(&device, 1280, 720, 0);
        ASSERT_EQ(device.vertices.size(), 8u) << c.name;
        // Both pictures lie in the same place and differ in tint, so the colour of the first
        // vertex tells which was drawn first.
        EXPECT_EQ(device.vertices[0].color == SpriteBatch::packColor({1, 0, 0, 1}), c.redFirst) << c.name;
    }
    // Depth: farther (larger z) first.
    test::TestWorld w;
    // Near is listed first, so registration order alone would draw it first; only the z
    // comparison, 3 against -1, can make Far's blue the first colour.
    ASSERT_TRUE(w.load(sceneWith(
        R"({ "name": "Near", "position": [0, 0, -1], "components": [ { "type": "SpriteRenderer", "sprite": "test/figure", "color": [1, 0, 0, 1] } ] },
                                   { "name": "Far", "position": [0, 0, 3], "components": [ { "type": "SpriteRenderer", "sprite": "test/figure", "color": [0, 0, 1, 1] } ] })")));
    test::RecordingDevice device;
    renderer(w).render(&device, 1280, 720, 0);
    ASSERT_EQ(device.vertices.size(), 8u);
    EXPECT_EQ(device.vertices[0].color, SpriteBatch::packColor({0, 0, 1, 1}));
}

TEST(SpriteRenderer, UnknownSortingLayerWarnsOnceAndDrawsInDefault)
{
    LogCapture log;
    test::TestWorld w;
    ASSERT_TRUE(
        w.load(sceneWith(spriteObject("Odd", "test/figure", 0, 0, R"(, "sortingLayer": "Nowhere")"))));
    RenderSystem& rs = renderer(w);
    rs.render(nullptr, 1280, 720, 0);
    rs.render(nullptr, 1280, 720, 0);
    EXPECT_EQ(log.count("no sorting layer \"Nowhere\""), 1);
    EXPECT_EQ(rs.lastStats().quads, 1);
}

TEST(SpriteRenderer, PicturesOutsideTheCameraAreSkipped)
{
    test::TestWorld w;
    // Orthographic size 5 at 16:9 shows x in [-8.9, 8.9], y in [-5, 5].
    ASSERT_TRUE(w.load(sceneWith(spriteObject("In", "test/figure", 8.5f, 0) + ", " +
                                 spriteObject("Out", "test/figure", 9.5f, 0) + ", " +
                                 spriteObject("Below", "test/figure", 0, -6))));
    // The figure is one unit wide about its centre: In covers 8 to 9 and straddles the edge at
    // 8.9, Out covers 9 to 10, and Below reaches up only to -5.5.
    RenderSystem& rs = renderer(w);
    rs.render(nullptr, 1280, 720, 0);
    EXPECT_EQ(rs.lastStats().pictures, 3);
    EXPECT_EQ(rs.lastStats().quads, 1);
}

TEST(SpriteRenderer, CornersLandOnWholeScreenPixels)
{
    test::TestWorld w;
    ASSERT_TRUE(w.load(sceneWith(spriteObject("Fig", "test/figure", 0.123f, -0.377f))));
    Camera* cam = w.find("/Cam")->getComponent<Camera>();
    test::RecordingDevice device;
    // At 1000 × 700 a size of 5 gives 700 / 10 = 70 pixels a unit, so the left edge at 0.123 - 0.5
    // falls on 473.61 and has to be moved to a whole pixel.
    renderer(w).render(&device, 1000, 700, 0);
    ASSERT_EQ(device.vertices.size(), 4u);
    CameraView view = cam->view(1000, 700);
    for (const SpriteVertex& v : device.vertices) {
        Vec2 s = view.worldToScreen(v.position);
        EXPECT_NEAR(s.x, std::round(s.x), 1e-3f);
        EXPECT_NEAR(s.y, std::round(s.y), 1e-3f);
    }
    // Snapping moves by less than a screen pixel.
    Vec2 expected = view.worldToScreen(Vec2(0.123f - 0.5f, -0.377f - 0.5f));
    Vec2 got = view.worldToScreen(device.vertices[0].position);
    // Rounding moves each axis by half a pixel at most; the 1e-3 allows for float error.
    EXPECT_LE(std::fabs(got.x - expected.x), 0.5f + 1e-3f);
    EXPECT_LE(std::fabs(got.y - expected.y), 0.5f + 1e-3f);
}

TEST(SpriteRenderer, FlipMirrorsAboutThePivotAndSwapsTextureCoordinates)
{
    test::TestWorld w;
    // hero sprites have their pivot at the bottom centre; a pivot off-centre shows the mirroring.
    auto s = std::make_shared<Sprite>();
    s->texture = Texture::solid(32, 16, 0xffffffffu);
    s->w = 32;
    s->h = 16;
    // At 16 pixels a unit the sprite is 2 units wide, and a quarter of that, 0.5, lies left of the
    // pivot.
    s->pivot = Vec2(0.25f, 0);
    // Needed before w.load, which looks the sprite up by name and fails when it is unknown.
    w.scene().assets().put<Sprite>("offcentre", s);
    ASSERT_TRUE(w.load(sceneWith(spriteObject("Plain", "offcentre", 0, 0) + ", " +
                                 spriteObject("Flipped", "offcentre", 0, 0, R"(, "flipX": true)"))));
    test::RecordingDevice device;
    renderer(w).render(&device, 1280, 720, 0);
    ASSERT_EQ(device.vertices.size(), 8u);
    // Plain spans x in [-0.5, 1.5]; mirrored about x = 0 it spans [-1.5, 0.5].
    EXPECT_NEAR(device.vertices[0].position.x, -0.5f, 1e-4f);
    EXPECT_NEAR(device.vertices[1].position.x, 1.5f, 1e-4f);
    EXPECT_NEAR(device.vertices[4].position.x, -1.5f, 1e-4f);
    EXPECT_NEAR(device.vertices[5].position.x, 0.5f, 1e-4f);
    // The corners still run left to right after the flip; only u is exchanged, so Plain's left
    // corner 0 shows the same texture column as Flipped's right corner 5.
    EXPECT_EQ(device.vertices[0].uv.x, device.vertices[5].uv.x);
    EXPECT_EQ(device.vertices[1].uv.x, device.vertices[4].uv.x);
}

TEST(SpriteRenderer, TintTimesMaterialColour)
{
    test::TestWorld w;
    ASSERT_TRUE(w.load(sceneWith(spriteObject(
        "Glow", "test/figure", 0, 0, R"(, "color": [1, 0.5, 1, 1], "materialColor": [1, 1, 0.5, 0.5])"))));
    test::RecordingDevice device;
    renderer(w).render(&device, 1280, 720, 0);
    ASSERT_EQ(device.vertices.size(), 4u);
    EXPECT_EQ(device.vertices[0].color, SpriteBatch::packColor({1, 0.5f, 0.5f, 0.5f}));
}

TEST(SpriteRenderer, DisabledRenderersAndInactiveObjectsDrawNothing)
{
    test::TestWorld w;
    ASSERT_TRUE(w.load(
        sceneWith(spriteObject("A", "test/figure", 0, 0) + ", " + spriteObject("B", "test/figure", 1, 0))));
    RenderSystem& rs = renderer(w);
    w.find("/A")->setActive(false);
    w.find("/B")->getComponent<SpriteRenderer>()->setEnabled(false);
    rs.render(nullptr, 1280, 720, 0);
    // Both objects lie in view, so zero quads comes from the two switches and not from culling.
    EXPECT_EQ(rs.lastStats().quads, 0);
    w.find("/A")->setActive(true);
    rs.render(nullptr, 1280, 720, 0);
    EXPECT_EQ(rs.lastStats().quads, 1);
    w.scene().destroyImmediate(w.find("/A"));
    // No step runs between destroying and drawing: the renderer must leave the system at once.
    rs.render(nullptr, 1280, 720, 0);
    EXPECT_EQ(rs.lastStats().quads, 0);
}

TEST(SpriteAsset, LoadsAtlasRegionsWithoutGlAndNamesWhatIsMissing)
{
    test::TestWorld w;
    std::string error;
    Asset<Sprite> s = w.scene().assets().load<Sprite>("test/figure", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->w, 16);
    EXPECT_EQ(s->h, 16);
    EXPECT_EQ(s->worldSize(), Vec2(1, 1));
    ASSERT_TRUE(s->texture);
    // The marker pixel at the figure's top-left corner.
    EXPECT_EQ(s->texture->pixel(s->x, s->y), 0xff00ffffu);
    UvRect uv = s->uv();
    EXPECT_FLOAT_EQ(uv.u0 * float(s->texture->width()), float(s->x));
    // v1 belongs to the upper edge of the quad, and texture rows count from the top, so v1 and not
    // v0 matches the region's y.
    EXPECT_FLOAT_EQ(uv.v1 * float(s->texture->height()), float(s->y));

    Asset<Sprite> missing = w.scene().assets().load<Sprite>("test/nothing", error);
    EXPECT_FALSE(missing);
    EXPECT_EQ(error, "sprite \"test/nothing\": no sprite of that name in sprites/atlas.json");

    error.clear();
    EXPECT_FALSE(w.scene().assets().load<Sprite>("sprites/none.png", error));
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;
}

TEST(SpriteAsset, ABadSpriteInASceneIsOneLineAndLeavesNothing)
{
    test::TestWorld w;
    std::string error;
    bool ok =
        loadSceneObjects(w.scene(), nlohmann::json::parse(sceneWith(spriteObject("Bad", "hero/nope", 0, 0))),
                         "bad.json", error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("hero/nope"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A renderer that registered itself before the failure must be gone again, or later frames
    // would go on visiting it.
    EXPECT_EQ(renderer(w).drawableCount(), 0);
}

} // namespace
