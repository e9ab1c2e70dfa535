// The Tiled importer on tests/fixtures/maps/small.tmj: three stacked rooms (numbered by height, listed
// out of order), a decoration layer, two solid layers, zones, markers, prefab instances with overrides
// and refs, a prop, and a table of broken maps with their one-line messages.
#include "engine/tiled/TiledImport.h"
#include "../platform/TempFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMapRenderer.h"
#include "engine/tiled/TileAnimator.h"
#include "support/TestWorld.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <zlib.h>

using namespace eng;
using Json = nlohmann::json;

namespace {

// Root of the asset database in these tests, so "small.tmj", "forest.tsj" and the prefabs are
// named relative to this folder.
const std::string kMaps = std::string(EMBERLEAP_FIXTURES_DIR) + "/maps";

// Stands for any game component a map names.
class MapProbe : public Component {
    EMBER_COMPONENT(MapProbe)
public:
    float speed = 0;
    std::string label;
    // A map writes this as the id of another map object; the importer turns the id into a
    // reference to the object it made from it, and an id that no object has fails the import.
    Ref<Object> door;
    static void describe(TypeBuilder<MapProbe>& t)
    {
        // These strings are the names a map has to use. A property whose name is not registered
        // here fails the import, as the "sped" case in the table of broken maps shows.
        t.field("speed", &MapProbe::speed);
        t.field("label", &MapProbe::label);
        t.field("door", &MapProbe::door);
    }
};

// The component that the map's "roomComponent" properties put on the box of a room. Unlike
// MapProbe's door, its boundary is given as a path relative to the box, for example "../Edge" when
// the layout calls the boundary "Edge".
class RoomProbe : public Component {
    EMBER_COMPONENT(RoomProbe)
public:
    Ref<Object> boundary;
    // Text, not a number: the middle room's "2" arrives as a string, and a room that sets nothing
    // keeps the empty default.
    std::string LevelNumber;
    static void describe(TypeBuilder<RoomProbe>& t)
    {
        t.field("boundary", &RoomProbe::boundary);
        t.field("LevelNumber", &RoomProbe::LevelNumber);
    }
};

// Has to run before a map is imported, because the importer looks component names up in this
// registry and fails with "unknown component type" for a name it does not hold.
void addProbes(TypeRegistry& types)
{
    types.add<MapProbe>();
    types.add<RoomProbe>();
}

// Parses the file anew on each call, so a test can edit the returned tree without affecting
// another test. A file that cannot be opened gives empty text, on which Json::parse throws, and
// the test fails there.
Json readFixture(const std::string& name)
{
    std::ifstream in(kMaps + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
}

// Counts the colliders on this one object and not on its children. The importer puts several
// BoxColliders on one layer object, one per merged rectangle, so getComponent would not be enough
// to tell how many there are.
int countBoxes(const Object* o)
{
    int n = 0;
    for (int i = 0; i < o->componentCount(); ++i)
        n += dynamic_cast<BoxCollider*>(o->component(i)) != nullptr;
    return n;
}

// Takes a Vec2 or a Vec3, whose z is dropped by the conversion to Vec2. The copy means the
// expression is evaluated once though two coordinates are compared, and the do/while makes the
// macro a single statement that can stand in an unbraced if or loop.
#define EXPECT_VEC2(actual, ex, ey)                                                                          \
    do {                                                                                                     \
        const Vec2 v_(actual);                                                                               \
        EXPECT_NEAR(v_.x, (ex), 1e-4f);                                                                      \
        EXPECT_NEAR(v_.y, (ey), 1e-4f);                                                                      \
    } while (0)

// Shared set-up: a world that knows the probe types, with its assets read from the fixture maps.
// Tests either load small.tmj as it is, or change its JSON first and import the result through
// importEdited, which ends in importText.
class TiledImport : public ::testing::Test {
protected:
    TiledImport() { w.scene().assets().setRoot(kMaps); }

    // Imports map text (small.tmj when empty) as "edited.tmj": the map's root object, or null with `error`.
    Object* importText(const std::string& text, std::string& error)
    {
        AssetDatabase& db = w.scene().assets();
        // Lets the parser fetch the files a map refers to, such as an external tile set, from the
        // same asset root. A tile set that is not there therefore fails in parseTiledMap, before
        // the map is put into the database.
        TiledFileReader reader = [&db](const std::string& p, std::string& t, std::string& e) {
            return db.readText(p, t, e);
        };
        auto map = std::make_shared<TiledMap>();
        // Errors in the map's own text end here with nothing stored. Errors that need the scene,
        // such as an unknown physics layer or prefab, come later from loadTiledMap, when the
        // parsed map is already in the database.
        if (!parseTiledMap(text, "edited.tmj", reader, *map, error))
            return nullptr;
        // No file is written: the parsed map is stored under the name that the next line loads.
        // Tests that import several times reuse this name, so the load has to find the map put
        // last, not an earlier one.
        db.put<TiledMap>("edited.tmj", map);
        return loadTiledMap(w.scene(), "edited.tmj", "World", error);
    }
    // The edit gets the whole map as JSON and works by index. The layers are 0 "Back", 1 "Ground",
    // 2 "Walls", 3 "Objects" and 4 "Rooms"; reordering them in small.tmj would make the edits hit
    // the wrong layer.
    Object* importEdited(const std::function<void(Json&)>& edit, std::string& error)
    {
        Json j = readFixture("small.tmj");
        edit(j);
        return importText(j.dump(), error);
    }
    Object* loadSmall()
    {
        // Reports a failed load with its message but still returns null, so callers assert on the
        // result before they use it.
        std::string error;
        Object* root = loadTiledMap(w.scene(), "small.tmj", "World", error);
        EXPECT_NE(root, nullptr) << error;
        return root;
    }

    // Constructed before the fixture's constructor body runs, so the probe types are registered by
    // the time the asset root is set.
    test::TestWorld w{addProbes};
};

// ---- merging ----------------------------------------------------------------------------------------

TEST(MergeSolidCells, CoversEverySolidCellOnceWithFewRectangles)
{
    // The expected counts belong to one fixed way of merging: start at the lowest, leftmost free
    // cell, run along the row, then grow upwards while the whole width is solid. They are not the
    // smallest possible number: the T could be covered by 2 rectangles, but this order gives 3.
    struct Case {
        const char* name;
        std::vector<const char*> rows; // top row first, as drawn; '#' solid
        int rects;
    };
    const Case cases[] = {
        {"empty", {"...", "..."}, 0},
        {"one cell", {".#."}, 1},
        {"full block", {"####", "####", "####"}, 1},
        {"row", {"######"}, 1},
        {"column", {"#", "#", "#"}, 1},
        {"L", {"#..", "#..", "###"}, 2},
        {"U", {"#.#", "#.#", "###"}, 3},
        {"T", {"###", ".#.", ".#."}, 3}, // the stem grows first, then splits the bar
        {"upside-down T", {".#.", ".#.", "###"}, 2},
        {"gap in a row", {"##.##"}, 2},
        {"checker", {"#.#", ".#.", "#.#"}, 5},
        {"staircase", {"#...", "##..", "###.", "####"}, 4},
        {"two floors", {"####", "....", "####"}, 2},
        {"ragged columns", {"#.", "##", "##"}, 2},
    };
    for (const Case& c : cases) {
        // The width comes from the first row, so the rows of a case have to be of equal length and
        // a case needs at least one row.
        const int rows = int(c.rows.size()), cols = int(std::strlen(c.rows[0]));
        std::vector<uint8_t> solid(size_t(rows * cols));
        // The drawing is turned upside down: for the "L", grid row 0 is read from rows[2], "###",
        // and grid row 2 from rows[0], "#..".
        for (int r = 0; r < rows; ++r) // grid rows count from the bottom
            for (int x = 0; x < cols; ++x)
                solid[size_t(r * cols + x)] = c.rows[size_t(rows - 1 - r)][x] == '#';
        std::vector<CellRect> rects;
        mergeSolidCells(solid, cols, rows, rects);
        EXPECT_EQ(int(rects.size()), c.rects) << c.name;
        // Counts how often a rectangle covers each cell. A solid cell must reach exactly 1 and an
        // empty one 0, so gaps, overlaps and rectangles that spill onto empty cells are found even
        // when the number of rectangles is right.
        std::vector<int> covered(solid.size(), 0);
        for (const CellRect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    ++covered[size_t(y * cols + x)];
        for (size_t i = 0; i < solid.size(); ++i)
            EXPECT_EQ(covered[i], solid[i] ? 1 : 0) << c.name << ", cell " << i;
    }
}

TEST(MergeSolidCells, RunsGoAlongRowsFirstThenUp)
{
    // ##.
    // ###   -> the bottom run of 3, then the run of 2 above it (not two columns).
    std::vector<uint8_t> solid = {1, 1, 1, 1, 1, 0};
    std::vector<CellRect> rects;
    mergeSolidCells(solid, 3, 2, rects);
    EXPECT_EQ(rects, (std::vector<CellRect>{{0, 0, 3, 1}, {0, 1, 2, 1}}));
}

// ---- the small map --------------------------------------------------------------------------------

TEST_F(TiledImport, RoomsAreNumberedFromTheBottomWithTheirFourParts)
{
    Object* root = loadSmall();
    ASSERT_NE(root, nullptr);
    ImportedMap rooms;
    std::string error;
    ASSERT_TRUE(collectImportedMap(*root, rooms, error)) << error;
    ASSERT_EQ(rooms.roomCount(), 3);
    // The map's bottom is at y = 50 and a room is 4 tiles of 2 units, 8 units, high. Room n is
    // therefore centred at 50 + 8n + 4: 54, 62 and 70.
    const float centreY[3] = {54, 62, 70}; // the rectangles "Bottom", "Middle", "Top"
    for (int n = 0; n < 3; ++n) {
        Object* room = root->find("Room" + std::to_string(n));
        ASSERT_NE(room, nullptr);
        EXPECT_VEC2(room->position(), 108, centreY[n]);
        // The order of the children is part of what is checked: the lines below compare child 0
        // with the collected platforms and child 2 with the collected boundary.
        const char* order[4] = {"Platforms", "Background", "Boundary", "RoomBox"};
        ASSERT_EQ(room->childCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(room->child(i)->name(), order[i]);
        EXPECT_EQ(rooms.platforms[size_t(n)], room->child(0));
        EXPECT_EQ(rooms.boundaries[size_t(n)], room->child(2));

        Object* boundary = rooms.boundaries[size_t(n)];
        // The boundary is made inactive, so its collider is checked by its size. The room box is
        // active, and its bounds are compared in world units: 8 tiles of 2 units from x = 100 give
        // 100 to 116.
        EXPECT_FALSE(boundary->activeSelf());
        EXPECT_EQ(boundary->layer(), w.scene().layers().find("Ignore Raycast"));
        auto* box = boundary->getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_VEC2(box->size(), 16, 8);
        Bounds b = rooms.roomBoxes[size_t(n)]->getComponent<BoxCollider>()->bounds();
        EXPECT_VEC2(b.min, 100, centreY[n] - 4);
        EXPECT_VEC2(b.max, 116, centreY[n] + 4);

        EXPECT_TRUE(rooms.roomBoxes[size_t(n)]->isStatic()) << "room boxes share the static body";
        EXPECT_FALSE(boundary->isStatic());

        auto* probe = rooms.roomBoxes[size_t(n)]->getComponent<RoomProbe>();
        ASSERT_NE(probe, nullptr);
        // The reference must lead to the boundary of the same room, which shows that the path in
        // the map is resolved from each box and not once for the whole map.
        EXPECT_EQ(probe->boundary.get(), boundary);
        // Only the room in the middle has a level number of its own; the other two must keep the
        // component's default, so a value set for one room may not leak into its neighbours.
        EXPECT_EQ(probe->LevelNumber, n == 1 ? "2" : "");
    }
}

TEST_F(TiledImport, SolidLayersBecomeMergedCollidersOnTheirPhysicsLayer)
{
    Object* root = loadSmall();
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* path;
        const char* layer;
        int boxes;
    };
    // A layer is cut up by room, and a room gets an object for it only where it has cells. The box
    // counts are those of the merged rectangles: the L of three cells in room 1 needs 2, the 3x2
    // block in room 2 just 1.
    const Case cases[] = {
        {"Room0/Platforms/Ground", "Ground", 2}, // the floor and a 2-wide step on it
        {"Room1/Platforms/Ground", "Ground", 2}, // an L of three cells
        {"Room2/Platforms/Ground", "Ground", 1}, // a 3x2 block
        {"Room2/Platforms/Walls", "BorderWall", 1},
        {"Room1/Background/Back", "Default", 0}, // decoration only
    };
    for (const Case& c : cases) {
        Object* o = root->find(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        EXPECT_EQ(countBoxes(o), c.boxes) << c.path;
        EXPECT_EQ(o->layer(), w.scene().layers().find(c.layer)) << c.path;
    }
    EXPECT_EQ(root->find("Room0/Platforms/Walls"), nullptr); // no wall cells down there
    EXPECT_EQ(root->find("Room2/Platforms/Walls")->getComponent<BoxCollider>()->material(), "NoFriction");

    // Y flip and scale: Tiled cells (2..4, 2..3) of 16 px at 2 units per tile, map bottom at (100, 50).
    Bounds block = root->find("Room2/Platforms/Ground")->getComponent<BoxCollider>()->bounds();
    // Tiled counts rows down from the top, at y = 50 + 12 * 2 = 74. Rows 2 to 3 therefore reach
    // from 74 - 4 = 70 down to 74 - 8 = 66, and columns 2 to 4 from 100 + 4 = 104 to 110.
    EXPECT_VEC2(block.min, 104, 66);
    EXPECT_VEC2(block.max, 110, 70);
}

TEST_F(TiledImport, TileLayersDrawTheirRoomsPartWithFlips)
{
    Object* root = loadSmall();
    ASSERT_NE(root, nullptr);
    Object* ground = root->find("Room1/Platforms/Ground");
    ASSERT_NE(ground, nullptr);
    auto* tiles = ground->getComponent<TileMapRenderer>();
    ASSERT_NE(tiles, nullptr);
    // The grid is trimmed to the cells in use: the room is 8 by 4 cells, but its renderer holds
    // just the 2 by 2 around the L. The object's position makes up for the trimming: column 5
    // starts at 100 + 5 * 2 = 110, and the room's bottom is at 58.
    EXPECT_EQ(tiles->columns, 2);
    EXPECT_EQ(tiles->rows, 2);
    EXPECT_VEC2(ground->position(), 110, 58); // the chunk's bottom-left corner
    EXPECT_VEC2(tiles->cellSize, 2, 2);
    // Units per picture pixel: a tile of 16 pixels is 2 units wide, 2 / 16 = 0.125.
    EXPECT_FLOAT_EQ(tiles->pixelSize, 0.125f);
    ASSERT_EQ(tiles->sprites.size(), 1u);
    EXPECT_EQ(tiles->sprites[0].path(), "tiles_forest/ground_top"); // atlasPrefix + "sprite"
    // A cell is the 1-based index of its sprite in this renderer's own list, with the flip flags
    // added as bits; 0 is an empty cell. These are not the tile ids of the map file.
    EXPECT_EQ(tiles->cells, (std::vector<int>{1, 1 | TileMapRenderer::kFlipX, 1, 0}));
    EXPECT_EQ(tiles->orderInLayer, 1);

    auto* back = root->find("Room1/Background/Back")->getComponent<TileMapRenderer>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->sprites[0].path(), "tiles_forest/deco_0"); // atlasPrefix + the tile's class
    // Diagonal plus horizontal flip is a quarter turn to the right, the "turned right" case of the
    // tile drawing test.
    EXPECT_EQ(back->cells,
              (std::vector<int>{1, 1, 1 | TileMapRenderer::kFlipDiagonal | TileMapRenderer::kFlipX}));

    auto* floor = root->find("Room0/Platforms/Ground")->getComponent<TileMapRenderer>();
    ASSERT_EQ(floor->sprites.size(), 2u);
    EXPECT_EQ(floor->sprites[0].path(), "tiles_forest/ground_top");
    EXPECT_EQ(floor->sprites[1].path(), "tiles_forest/ground_fill");
}

TEST_F(TiledImport, ObjectsBecomeZonesMarkersPropsAndPrefabInstances)
{
    Object* root = loadSmall();
    ASSERT_NE(root, nullptr);

    Object* spawn = root->find("Room0/Platforms/Spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->tag(), "Respawn");
    EXPECT_VEC2(spawn->position(), 103, 52);
    // A point without a class is a plain marker: the game finds it by name or tag, and it carries
    // no component.
    EXPECT_EQ(spawn->componentCount(), 0);

    Object* far = root->find("Far"); // outside every room: straight under the map's object
    ASSERT_NE(far, nullptr);
    EXPECT_VEC2(far->position(), 117.5f, 73);

    // The name ends in the object's id in the map, 11, just as Prop14 below is object 14. The
    // error messages in the table of broken maps use the same ids.
    Object* zone = root->find("Room1/Platforms/Zone11");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->tag(), "Check");
    auto* trigger = zone->getComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // The object sits at the centre of the map's rectangle and the collider holds the size: 4 by 2
    // around (106, 63) covers 104 to 108 and 62 to 64.
    EXPECT_VEC2(trigger->size(), 4, 2);
    EXPECT_VEC2(zone->position(), 106, 63);
    EXPECT_TRUE(zone->isStatic()) << "zones are scenery";
    EXPECT_FALSE(spawn->isStatic());
    EXPECT_FALSE(root->find("Room2/Platforms/Lever")->isStatic()) << "prefab instances may move";
    auto* zoneProbe = zone->getComponent<MapProbe>();
    ASSERT_NE(zoneProbe, nullptr);
    EXPECT_FLOAT_EQ(zoneProbe->speed, 2.5f);

    // Class from the "type" key (Tiled 1.8), a short prefab name; overrides on the root and a child.
    Object* lever = root->find("Room2/Platforms/Lever");
    ASSERT_NE(lever, nullptr);
    EXPECT_VEC2(lever->position(), 110, 69);
    EXPECT_FLOAT_EQ(lever->getComponent<MapProbe>()->speed, 3);
    EXPECT_EQ(lever->find("Handle")->getComponent<MapProbe>()->label, "pulled");
    // The lever comes after the zone in the map's object list, and the door after the lever.
    // References to later objects work only if they are resolved once the objects exist, not while
    // each one is being made.
    EXPECT_EQ(zoneProbe->door.get(), lever);

    // Class from the "class" key (Tiled 1.9), a prefab path; the prefab's depth is kept.
    Object* door = root->find("Room2/Platforms/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_VEC2(door->position(), 113, 70);
    EXPECT_FLOAT_EQ(door->position().z, 2);
    EXPECT_EQ(lever->getComponent<MapProbe>()->door.get(), door);

    // A tile object: a sprite placed like the tile (bottom-centre pivot) and scaled to its size.
    Object* prop = root->find("Room1/Background/Prop14");
    ASSERT_NE(prop, nullptr);
    auto* sprite = prop->getComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite.path(), "test/figure"); // the tile set's name + the tile's class
    EXPECT_VEC2(prop->position(), 109, 60);
    EXPECT_VEC2(prop->lossyScale(), 2, 2);
}

TEST_F(TiledImport, SceneFilesPlaceTheMapUnderTheirObject)
{
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
        { "name": "Marker" },
        { "map": "small.tmj", "name": "World", "position": [-100, -50], "tag": "Level" } ] })"));
    Object* world = w.find("/World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->tag(), "Level");
    // The object's position is added to the origin the map has by itself: the spawn point at (103,
    // 52) moves by (-100, -50) to (3, 2).
    EXPECT_VEC2(w.find("/World/Room0/Platforms/Spawn")->position(), 3, 2);
    EXPECT_TRUE(w.find("/World/Room2/Platforms/Lever")->isAttached());
    w.step(2); // the rooms run: a physics step with every collider in the world
    EXPECT_TRUE(w.find("/World/Room0/Platforms/Ground")->getComponent<BoxCollider>()->inWorld());
}

TEST_F(TiledImport, AWholeMapDrawsInOneCall)
{
    // The camera sees the whole map: size 12 is half the view's height, so it shows y 50 to 74,
    // and on a square target x 96 to 120, around the map's 100 to 116. Nothing is culled, and the
    // numbers below count the full map.
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [ { "name": "Cam", "position": [108, 62, -10],
        "components": [ { "type": "Camera", "orthographicSize": 12 } ] } ] })"));
    ASSERT_NE(loadSmall(), nullptr);
    w.step();
    RenderSystem& rs = *w.scene().system<RenderSystem>();
    rs.render(nullptr, 320, 320, 0);
    EXPECT_EQ(rs.lastStats().pictures, 6); // 5 tile chunks (one per room and layer) and the prop
    EXPECT_EQ(rs.lastStats().quads, 26 + 1);
    // Every tile and prop comes from the one atlas: the calls split only where drawing switches
    // between opaque tiles (unblended) and see-through ones, here twice.
    EXPECT_EQ(rs.lastStats().drawCalls, 3) << "one atlas, three runs of one blend mode";
}

TEST_F(TiledImport, ASolidHeightMakesOnlyTheTopOfEachCellSolid)
{
    std::string error;
    Object* root = importEdited(
        [](Json& j) {
            // Layer 1 is "Ground". The height is given in map pixels, so 4 of a tile's 16 pixels
            // are 4 * 0.125 = 0.5 units.
            j["layers"][1]["properties"].push_back({{"name", "solidHeight"}, {"type", "int"}, {"value", 4}});
        },
        error);
    ASSERT_NE(root, nullptr) << error;
    // Room 2's 3x2 block (y 66..70, 2 units a cell, 16 px) becomes one thin box on top of each row.
    const Object* block = root->find("Room2/Platforms/Ground");
    // With whole cells the block merges into one collider. With thin tops there is a gap of 1.5
    // units between the rows, so merging has to stop at the row: still one box across the three
    // columns, but one for each of the two rows.
    ASSERT_EQ(countBoxes(block), 2);
    std::vector<float> tops, bottoms;
    for (int i = 0; i < block->componentCount(); ++i)
        if (auto* box = dynamic_cast<BoxCollider*>(block->component(i))) {
            const Bounds b = box->bounds();
            EXPECT_NEAR(b.min.x, 104, 1e-4f);
            EXPECT_NEAR(b.max.x, 110, 1e-4f);
            bottoms.push_back(b.min.y);
            tops.push_back(b.max.y);
        }
    // The order in which the importer adds the boxes is not part of the check, so both lists are
    // sorted before they are compared.
    std::sort(tops.begin(), tops.end());
    std::sort(bottoms.begin(), bottoms.end());
    EXPECT_EQ(tops, (std::vector<float>{68, 70}));
    EXPECT_EQ(bottoms, (std::vector<float>{67.5f, 69.5f}));

    EXPECT_EQ(importEdited(
                  [](Json& j) {
                      // One more than the 16 pixels of a tile, the first height that is out of
                      // range.
                      j["layers"][1]["properties"].push_back(
                          {{"name", "solidHeight"}, {"type", "int"}, {"value", 17}});
                  },
                  error),
              nullptr);
    EXPECT_NE(error.find("solidHeight 17: expected 0 (whole cells) to 16 map pixels"), std::string::npos)
        << error;
}

// A tile layer's cells as Tiled saves them: little-endian ids, compressed ("zlib", "gzip") or not (""),
// in Base64.
std::string encodeLayer(const Json& cells, const std::string& compression)
{
    // Four bytes per cell, lowest first, whatever the machine's own byte order. The value is read
    // as unsigned because a flipped tile uses the top bits: id 1 flipped horizontally is
    // 0x80000001 and gives the bytes 01 00 00 80.
    std::string bytes;
    for (const Json& v : cells)
        for (int k = 0; k < 4; ++k)
            bytes += char((v.get<uint32_t>() >> (8 * k)) & 0xff);
    if (!compression.empty()) {
        z_stream z{};
        // 15: a zlib header and trailer; 15 + 16: gzip's.
        EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, compression == "gzip" ? 31 : 15, 8, Z_DEFAULT_STRATEGY),
                  Z_OK);
        // Asked for after deflateInit2, so the bound includes the chosen header and trailer. With
        // that much room a single deflate call with Z_FINISH can write the whole stream, which is
        // why Z_STREAM_END is expected at once and no loop is needed.
        std::string packed(deflateBound(&z, uLong(bytes.size())), '\0');
        z.next_in = reinterpret_cast<Bytef*>(bytes.data());
        z.avail_in = uInt(bytes.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = uInt(packed.size());
        EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        // The buffer was sized for the worst case; without cutting it to the bytes really written,
        // zeros after the stream's end would be encoded too.
        packed.resize(z.total_out);
        deflateEnd(&z);
        bytes = packed;
    }
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Three bytes make 24 bits and four characters; '=' stands for bytes missing in the last
    // group. A single cell of id 1, bytes 01 00 00 00, becomes "AQAA" and then "AA==". The casts
    // through uint8_t keep bytes of 0x80 and above from being sign-extended over their neighbours'
    // bits.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            n |= uint32_t(uint8_t(bytes[i + 2]));
        b64 += abc[(n >> 18) & 63];
        b64 += abc[(n >> 12) & 63];
        b64 += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        b64 += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return b64;
}

// Replaces the list of cells by its encoded text, so it can be applied to a layer once, and
// changes to single cells have to come before it. Without compression the "compression" key is
// left out.
void encodeAs(Json& layer, const std::string& compression)
{
    layer["data"] = encodeLayer(layer["data"], compression);
    layer["encoding"] = "base64";
    if (!compression.empty())
        layer["compression"] = compression;
}

TEST_F(TiledImport, RoomPropertiesNumberRooms)
{
    std::string error;
    Object* root = importEdited(
        [](Json& j) {
            // Rooms "Top", "Bottom", "Middle" numbered 0, 1, 2 by their property.
            for (int i = 0; i < 3; ++i)
                j["layers"][4]["objects"][i]["properties"].push_back(
                    {{"name", "room"}, {"type", "int"}, {"value", i}});
        },
        error);
    ASSERT_NE(root, nullptr) << error;
    // By height "Bottom" would be room 0, as in the unedited map. The property wins: "Top", at y =
    // 70, comes first.
    EXPECT_VEC2(root->find("Room0")->position(), 108, 70); // "Top"
    EXPECT_VEC2(root->find("Room1")->position(), 108, 54); // "Bottom"
}

TEST_F(TiledImport, Base64LayersPlainZlibAndGzipImportLikeCsv)
{
    // What the CSV map makes of its two solid layers, per room.
    const char* parts[] = {"Room0/Platforms/Ground", "Room1/Platforms/Ground", "Room2/Platforms/Ground",
                           "Room2/Platforms/Walls"};
    std::string error;
    Object* csv = importEdited([](Json&) {}, error);
    ASSERT_NE(csv, nullptr) << error;
    // Taken as copies from the plain import first, then compared with each encoded one. Indices
    // into these lists follow the order of `parts`, so cells[1] is the ground of room 1.
    std::vector<std::vector<int>> cells;
    std::vector<int> boxes;
    for (const char* part : parts) {
        const Object* o = csv->find(part);
        ASSERT_NE(o, nullptr) << part;
        cells.push_back(o->getComponent<TileMapRenderer>()->cells);
        boxes.push_back(countBoxes(o));
    }
    // Makes sure the comparison covers the high bits of an id. In a map without flips, a decoder
    // that lost the top byte of each cell would still pass.
    EXPECT_NE(std::find(cells[1].begin(), cells[1].end(), 1 | TileMapRenderer::kFlipX), cells[1].end())
        << "the map holds a flipped tile";

    for (const char* compression : {"", "zlib", "gzip"}) {
        Object* root = importEdited(
            [&](Json& j) {
                // Just the two solid layers are encoded while "Back" stays a list, so the importer
                // has to choose the format layer by layer.
                encodeAs(j["layers"][1], compression);
                encodeAs(j["layers"][2], compression);
            },
            error);
        ASSERT_NE(root, nullptr) << compression << ": " << error;
        for (size_t i = 0; i < std::size(parts); ++i) {
            const Object* o = root->find(parts[i]);
            ASSERT_NE(o, nullptr) << compression << ": " << parts[i];
            EXPECT_EQ(o->getComponent<TileMapRenderer>()->cells, cells[i]) << compression << ": " << parts[i];
            EXPECT_EQ(countBoxes(o), boxes[i]) << compression << ": " << parts[i];
        }
    }
}

// A map as Tiled itself saves it with its default layer format (Base64, zlib), from Debian's Tiled:
// tests/fixtures/maps/tiled_saved.tmj, exported by `tiled --export-map json`.
TEST(TiledMapFile, AMapSavedByTiledWithItsDefaultsReads)
{
    std::ifstream in(kMaps + "/tiled_saved.tmj");
    std::stringstream text;
    text << in.rdbuf();
    TiledMap map;
    std::string error;
    // No file reader is passed: this map carries its tile set inside itself, so parsing needs no
    // second file.
    ASSERT_TRUE(parseTiledMap(text.str(), "tiled_saved.tmj", nullptr, map, error)) << error;
    ASSERT_EQ(map.layers.size(), 1u);
    // Parsing keeps the ids as the file has them, flip bits included, and in the file's order;
    // turning them into sprite numbers and flags is left to the import.
    EXPECT_EQ(map.layers[0].cells, (std::vector<uint32_t>{0, 0, 0, 0, 1, 2, 1, 0, 1, 1, 0x80000001u, 1}));
    EXPECT_EQ(map.backgroundColor, "#203040");
    ASSERT_EQ(map.tilesets.size(), 1u);
    ASSERT_EQ(map.tilesets[0].tiles.size(), 1u);
    const std::vector<TiledFrame>& frames = map.tilesets[0].tiles[0].animation;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].tileId, 1);
    EXPECT_EQ(frames[1].durationMs, 200);
}

TEST_F(TiledImport, AnimatedTilesPlayTheirFramesOnGameTime)
{
    std::string error;
    Object* root = importEdited(
        [](Json& j) {
            // The forest set embedded, its ground tile animated: itself 0.1 s, then the wall tile 0.3 s.
            Json set = readFixture("forest.tsj");
            // A tile set inside the map needs its first id next to its data. With 1, the map's
            // cells keep their meaning: id 1 is tile 0 of the set.
            set["firstgid"] = 1;
            // Durations are in milliseconds and one round lasts 0.4 s. The tile ids count within
            // the set, from 0, unlike the ids in a layer.
            set["tiles"][0]["animation"] = {{{"tileid", 0}, {"duration", 100}},
                                            {{"tileid", 2}, {"duration", 300}}};
            j["tilesets"][0] = set;
        },
        error);
    ASSERT_NE(root, nullptr) << error;
    Object* ground = root->find("Room0/Platforms/Ground");
    ASSERT_NE(ground, nullptr);
    TileMapRenderer* r = ground->getComponent<TileMapRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(ground->getComponent<TileAnimator>(), nullptr);
    EXPECT_EQ(root->find("Room2/Platforms/Walls")->getComponent<TileAnimator>(), nullptr)
        << "a layer without animated tiles gets no animator";
    // Finds the animated tile's place in the sprite list by its first picture. It starts at the
    // list's size, so a picture that is not found fails the assertion below instead of indexing
    // past the end.
    size_t slot = r->sprites.size();
    for (size_t i = 0; i < r->sprites.size(); ++i)
        if (r->sprites[i].path() == "tiles_forest/ground_top")
            slot = i;
    ASSERT_LT(slot, r->sprites.size());
    // Reads the slot afresh on each call. The animation changes the sprite in the slot and not the
    // cells, so the cells that use the slot change together.
    auto shown = [&] { return r->sprites[slot].path(); };
    const std::string first = shown();
    w.step(3, 0.02f); // 0.06 s
    EXPECT_EQ(shown(), first);
    w.step(3, 0.02f); // 0.12 s
    EXPECT_EQ(shown(), "tiles_forest/wall") << "the second frame is the wall tile";
    w.step(15, 0.02f); // 0.42 s: the loop starts again
    EXPECT_EQ(shown(), first);

    // Paused, the animation holds.
    w.engine().scene().time().setTimeScale(0);
    // Another 0.1 s. Were the clock still running, the animation would be at 0.52 - 0.4 = 0.12 s
    // of its second round and show the wall, so the unchanged picture proves the pause.
    w.step(5, 0.02f);
    EXPECT_EQ(shown(), first);
}

TEST_F(TiledImport, BrokenMapsFailWithOneLineAndLeaveNothing)
{
    // Each case damages one thing in a map that otherwise imports, and expects a message that
    // names the place: the layer, the cell or object id, and the property. An expected text ending
    // in "..." is compared up to there, which leaves out wording that comes from a library.
    struct Case {
        const char* name;
        std::function<void(Json&)> edit; // null: the text below is the whole file
        const char* text;
        std::string error; // the whole line, or its start when it ends in "..."
    };
    auto objects = [](Json& j) -> Json& { return j["layers"][3]["objects"]; };
    const Case cases[] = {
        {"bad JSON", nullptr, "{ \"width\": 8,, }",
         "edited.tmj: not valid JSON (parse error at line 1, column 14..."},
        {"a number beyond a double", nullptr, "{ \"width\": 1e999 }", "edited.tmj: not valid JSON (..."},
        {"not a map", nullptr, "{ \"type\": \"tileset\" }",
         "edited.tmj: expected a Tiled map (\"type\": \"map\"), got \"type\": \"tileset\""},
        {"unknown layer type", [](Json& j) { j["layers"][0]["type"] = "bogus"; }, nullptr,
         "edited.tmj: layer \"Back\": unknown layer type \"bogus\" (expected tilelayer, objectgroup, "
         "imagelayer or group)"},
        {"missing tile set", [](Json& j) { j["tilesets"][0]["source"] = "nope.tsj"; }, nullptr,
         "edited.tmj: tile set \"nope.tsj\": missing tile set file (..."},
        {"unknown physics layer", [](Json& j) { j["layers"][1]["properties"][0]["value"] = "Grund"; },
         nullptr,
         "edited.tmj: layer \"Ground\": unknown physics layer \"Grund\" (expected a layer of "
         "settings/physics.json)"},
        {"unknown prefab", [&](Json& j) { objects(j)[2]["type"] = "nolever"; }, nullptr,
         "edited.tmj: layer \"Objects\", object 12: class \"nolever\": unknown prefab (no file "
         "prefabs/nolever.json)"},
        {"ref to a missing object", [&](Json& j) { objects(j)[1]["properties"][1]["value"] = 99; }, nullptr,
         "edited.tmj: layer \"Objects\", object 11: property \"door\": no object with id 99"},
        {"override of a missing field",
         [&](Json& j) { objects(j)[2]["properties"][2]["name"] = "MapProbe.sped"; }, nullptr,
         "edited.tmj: layer \"Objects\", object 12: /World/Room2/Platforms/Lever: MapProbe has no field "
         "\"sped\""},
        {"field without a component",
         [&](Json& j) {
             // Object 10 is a plain marker, so there is no component that "speed" could belong to.
             objects(j)[0]["properties"].push_back({{"name", "speed"}, {"type", "int"}, {"value", 1}});
         },
         nullptr,
         "edited.tmj: layer \"Objects\", object 10: property \"speed\": no \"component\" property names the "
         "component it sets"},
        {"unknown zone component", [&](Json& j) { objects(j)[1]["properties"][0]["value"] = "Nope"; },
         nullptr,
         "edited.tmj: layer \"Objects\", object 11: /World/Room1/Platforms/Zone11: unknown component type "
         "\"Nope\""},
        {"tile without a sprite", [](Json& j) { j["layers"][1]["data"][0] = 5; }, nullptr,
         "edited.tmj: layer \"Ground\", cell (0, 0): tile set \"forest.tsj\", tile 4: no \"sprite\" property "
         "or class "
         "names its sprite"},
        {"tile of no tile set", [](Json& j) { j["layers"][1]["data"][0] = 40; }, nullptr,
         "edited.tmj: layer \"Ground\", cell (0, 0): tile id 40 belongs to no tile set of the map"},
        {"sprite not in the atlas", [](Json& j) { j["tilesets"][1]["tiles"][0]["type"] = "nobody"; }, nullptr,
         "edited.tmj: layer \"Objects\", object 14: tile set \"test\", tile 0: sprite \"test/nobody\": ..."},
        {"short data", [](Json& j) { j["layers"][2]["data"].erase(0); }, nullptr,
         "edited.tmj: layer \"Walls\": data holds 95 cells: expected 96"},
        {"zstd data",
         [](Json& j) {
             j["layers"][2]["data"] = "KLUv";
             j["layers"][2]["encoding"] = "base64";
             j["layers"][2]["compression"] = "zstd";
         },
         nullptr,
         "edited.tmj: layer \"Walls\": tile data compressed with zstd is not read: set the map's tile layer "
         "format to CSV or Base64 (uncompressed, zlib or gzip)"},
        {"damaged zlib data",
         [](Json& j) {
             encodeAs(j["layers"][2], "zlib");
             // A reference into the JSON tree, so the change below is made in the map itself.
             std::string& d = j["layers"][2]["data"].get_ref<std::string&>();
             // Picks a letter that differs from the one there, so the text does change while it
             // stays valid Base64. The fault is then in the compressed bytes and has to be found
             // when they are unpacked.
             d[d.size() / 2] = d[d.size() / 2] == 'A' ? 'B' : 'A';
         },
         nullptr, "edited.tmj: layer \"Walls\": data: zlib data does not unpack (..."},
        {"gzip data one cell short",
         [](Json& j) {
             // Dropped before encoding, so the gzip stream itself is complete and correct; just
             // the number of cells, 95, does not fit the layer.
             j["layers"][2]["data"].erase(0);
             encodeAs(j["layers"][2], "gzip");
         },
         nullptr, "edited.tmj: layer \"Walls\": data: gzip data does not unpack (95 cells, expected 96)"},
        {"zlib data one cell long",
         [](Json& j) {
             // The opposite case, 97 cells for 96. The message does not give the real count,
             // because unpacking stops once the layer is full.
             j["layers"][2]["data"].push_back(0);
             encodeAs(j["layers"][2], "zlib");
         },
         nullptr,
         "edited.tmj: layer \"Walls\": data: zlib data does not unpack (more than the layer's 96 cells)"},
        {"zlib data of a map claiming to be enormous",
         [](Json& j) {
             encodeAs(j["layers"][2], "zlib");
             // Leaves "Walls" as the single layer, now at index 0. The other layers would fail
             // first, as their lists are far too short for the new size.
             j["layers"] = Json::array({j["layers"][2]});
             // 2^20 by 2^20 cells are 2^40, or 4 TiB at four bytes each, and the product no longer
             // fits 32 bits. The error has to come from the 96 cells really there, not from a
             // buffer made to the claimed size.
             j["width"] = j["layers"][0]["width"] = 1 << 20;
             j["height"] = j["layers"][0]["height"] = 1 << 20;
         },
         nullptr, "edited.tmj: layer \"Walls\": data: zlib data does not unpack (96 cells, expected ..."},
        {"animation frame outside the tile set",
         [](Json& j) {
             // Embedded because the animation is part of the tile set: small.tmj only refers to
             // that file, so an edit of the map's JSON could not reach it.
             Json set = readFixture("forest.tsj");
             set["firstgid"] = 1;
             set["tiles"][0]["animation"] = {{{"tileid", 9}, {"duration", 100}}};
             j["tilesets"][0] = set;
         },
         nullptr,
         "edited.tmj: layer \"Ground\": tile set \"forest\", tile 0, animation: frame tile 9 is not in the "
         "tile set"},
        {"animation not a list",
         [](Json& j) {
             Json set = readFixture("forest.tsj");
             set["firstgid"] = 1;
             set["tiles"][0]["animation"] = 5;
             j["tilesets"][0] = set;
         },
         nullptr, "edited.tmj: tile set \"forest\", tile 0: animation: expected an array of frames, got 5"},
        {"wrong kind of value", [](Json& j) { j["layers"][0]["visible"] = "yes"; }, nullptr,
         "edited.tmj: layer \"Back\": visible: expected true or false, got \"yes\""},
        {"infinite map", [](Json& j) { j["infinite"] = true; }, nullptr,
         "edited.tmj: infinite maps are not supported (untick \"Infinite\" in the map's properties)"},
        {"room numbered by half",
         [](Json& j) {
             // Gives one of the three rooms a number and leaves the others without. Rooms are
             // numbered by their property or by height, and a mixture is refused rather than
             // guessed at.
             j["layers"][4]["objects"][1]["properties"] = {{{"name", "room"}, {"type", "int"}, {"value", 0}}};
         },
         nullptr,
         "edited.tmj: layer \"Rooms\", object 3: no \"room\" property, while other rooms are numbered by "
         "theirs"},
        {"ellipse zone", [&](Json& j) { objects(j)[1]["ellipse"] = true; }, nullptr,
         "edited.tmj: layer \"Objects\", object 11: ellipse objects are not imported without a class: use a "
         "rectangle "
         "(zone), a point (marker), a tile (prop) or a class naming a prefab"},
        {"ref to an object whose path is taken", [&](Json& j) { objects(j)[3]["name"] = "Lever"; }, nullptr,
         "edited.tmj: layer \"Objects\", object 12: property \"MapProbe.door\": object 13 shares its path "
         "/World/Room2/Platforms/Lever with an earlier object: give it a name of its own"},
    };
    for (const Case& c : cases) {
        // Taken anew for each case and compared after it: an import that fails halfway, with rooms
        // and objects already made, has to take them out of the scene again.
        const int roots = w.scene().rootCount();
        std::string error;
        Object* root = c.edit ? importEdited(c.edit, error) : importText(c.text, error);
        EXPECT_EQ(root, nullptr) << c.name;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
        const std::string& want = c.error;
        // The length test keeps the subtraction from wrapping around for short texts. For
        // "edited.tmj: not valid JSON (..." the comparison covers the text up to and including the
        // bracket.
        if (want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0)
            EXPECT_EQ(error.substr(0, want.size() - 3), want.substr(0, want.size() - 3))
                << c.name << ": " << error;
        else
            EXPECT_EQ(error, want) << c.name;
        EXPECT_EQ(w.scene().rootCount(), roots) << c.name;
    }
}

TEST_F(TiledImport, ABrokenMapFailsItsSceneFile)
{
    Json j = readFixture("small.tmj");
    j["layers"][1]["properties"][0]["value"] = "Grund";
    std::string error;
    ASSERT_EQ(importText(j.dump(), error), nullptr); // caches the broken map as "edited.tmj"
    const int roots = w.scene().rootCount();
    // "Before" stands in front of the map, so it may already have been made when the map fails.
    // The unchanged root count at the end shows that the scene file is loaded completely or not at
    // all.
    Json scene = {{"version", 1}, {"objects", Json::array({{{"name", "Before"}}, {{"map", "edited.tmj"}}})}};
    EXPECT_FALSE(loadSceneObjects(w.scene(), scene, "scenes/level.json", error));
    // The map's message is passed on as it is, without the scene file's name in front.
    EXPECT_EQ(error, "edited.tmj: layer \"Ground\": unknown physics layer \"Grund\" (expected a layer of "
                     "settings/physics.json)");
    EXPECT_EQ(w.scene().rootCount(), roots);
}

// ---- the room layout ----------------------------------------------------------------------------

TEST_F(TiledImport, TheGamesRoomLayoutNamesTheRoomsAndTheirParts)
{
    // Each name differs from the one the map uses by default, so a name still fixed somewhere in
    // the importer would show up as a part that is not found.
    RoomLayout names;
    names.layer = "Levels";
    names.room = "Level";
    names.content = "Solid";
    names.background = "Decor";
    names.boundary = "Edge";
    names.box = "Trigger";
    names.physicsLayer = "Water";
    // Has to come before the import: the layout decides which layer holds the rooms and what the
    // objects made from it are called.
    installTiledImport(w.scene(), names);
    std::string error;
    Object* root = importEdited(
        [](Json& j) {
            // The map has to follow the layout in two places: the layer with the room rectangles
            // must bear the layout's name, and the path to the boundary must use its new name.
            for (Json& l : j["layers"])
                if (l["name"] == "Rooms")
                    l["name"] = "Levels";
            for (Json& p : j["properties"])
                if (p["name"] == "roomComponent.boundary")
                    p["value"] = "../Edge";
        },
        error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->find("Room0"), nullptr);
    ImportedMap rooms;
    // Gets no layout as an argument, yet has to find the rooms by their new names.
    ASSERT_TRUE(collectImportedMap(*root, rooms, error)) << error;
    ASSERT_EQ(rooms.roomCount(), 3);
    for (int n = 0; n < 3; ++n) {
        Object* level = root->find("Level" + std::to_string(n));
        ASSERT_NE(level, nullptr);
        const char* order[4] = {"Solid", "Decor", "Edge", "Trigger"};
        ASSERT_EQ(level->childCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(level->child(i)->name(), order[i]);
        EXPECT_EQ(rooms.boundaries[size_t(n)], level->child(2));
        EXPECT_EQ(level->child(2)->layer(), w.scene().layers().find("Water"));
        // The layout's physics layer applies to the boundary and to the room box alike.
        EXPECT_EQ(level->child(3)->layer(), w.scene().layers().find("Water"));
        EXPECT_EQ(rooms.roomBoxes[size_t(n)]->getComponent<RoomProbe>()->boundary.get(), level->child(2));
    }
    EXPECT_NE(root->find("Level0/Solid/Ground"), nullptr);
    EXPECT_NE(root->find("Level1/Decor/Back"), nullptr);
}

TEST(RoomLayout, ReadsTheGamesSettingsOrSaysWhatIsWrong)
{
    // Also the starting point for two of the broken files below, which replace one part in a copy
    // of it: 9 characters are "RoomBox" with its quotes, 5 are "box" with its quotes.
    const std::string good =
        R"({"version": 1, "rooms": {"layer": "Rooms", "room": "Room", "content": "Platforms",
        "background": "Background", "boundary": "Boundary", "box": "RoomBox", "physicsLayer": "Ignore Raycast"}})";
    struct Case {
        const char* name;
        std::string file; // empty: no settings file
        std::string error;
    };
    // A missing file and a file without "rooms" are both valid and mean a game without rooms. The
    // "newer" case has an empty "rooms" as well, so its message shows that the version is checked
    // before the names.
    const Case cases[] = {
        {"no file: no rooms", "", ""},
        {"no rooms", R"({"version": 1})", ""},
        {"the game's", good, ""},
        {"not JSON", "{", "settings/maps.json: not valid JSON: ..."},
        {"newer", R"({"version": 2, "rooms": {}})", "settings/maps.json: version: expected 1"},
        {"a name missing", R"({"version": 1, "rooms": {"layer": "Rooms"}})",
         "settings/maps.json: rooms.room: expected a name"},
        {"an empty name", std::string(good).replace(good.find("\"RoomBox\""), 9, "\"\""),
         "settings/maps.json: rooms.box: expected a name"},
        {"an unknown part", std::string(good).replace(good.find("\"box\""), 5, "\"door\": \"D\", \"box\""),
         "settings/maps.json: rooms.door: not a part of a room's layout"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the settings file of one case cannot be found by the
        // next, above all not by the case without a file.
        test::TempFolder dir;
        std::filesystem::create_directory(dir / "settings");
        if (!c.file.empty())
            test::writeText(dir / "settings/maps.json", c.file);
        AssetDatabase db(dir.path());
        RoomLayout rooms;
        std::string error;
        // Loading has to succeed exactly where no message is expected, and the comparison below
        // then makes sure that the error text stayed empty.
        EXPECT_EQ(RoomLayout::load(db, rooms, error), c.error.empty()) << c.name;
        const std::string& want = c.error;
        if (want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0)
            EXPECT_EQ(error.substr(0, want.size() - 3), want.substr(0, want.size() - 3)) << c.name;
        else
            EXPECT_EQ(error, want) << c.name;
        if (c.file == good) {
            EXPECT_EQ(rooms.layer, "Rooms");
            EXPECT_EQ(rooms.box, "RoomBox");
            EXPECT_EQ(rooms.physicsLayer, "Ignore Raycast");
        } else if (c.error.empty()) {
            // An empty layer name is how the layout says that there are no rooms.
            EXPECT_TRUE(rooms.layer.empty()) << c.name;
        }
    }
}

} // namespace

// The baked asset tree packs a map's tile layers (Base64 of zlib'd cells): the world map read from it
// holds the same cells, layer by layer, as its source.
TEST(TiledBake, TheBakedWorldMapHoldsTheSourceCells)
{
    const auto read = [](const std::string& file, TiledMap& map) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        EXPECT_TRUE(parseTiledMap(ss.str(), "maps/world.tmj", nullptr, map, error)) << file << ": " << error;
    };
    TiledMap source, baked;
    read(std::string(EMBERLEAP_SOURCE_DIR) + "/assets/maps/world.tmj", source);
    read(std::string(EMBERLEAP_ASSET_DIR) + "/maps/world.tmj", baked);
    std::function<void(const std::vector<TiledLayer>&, const std::vector<TiledLayer>&, int&)> same =
        [&same](const std::vector<TiledLayer>& a, const std::vector<TiledLayer>& b, int& tileLayers) {
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].cells, b[i].cells) << a[i].name;
                tileLayers += !a[i].cells.empty();
                same(a[i].layers, b[i].layers, tileLayers);
            }
        };
    int tileLayers = 0;
    same(source.layers, baked.layers, tileLayers);
    EXPECT_GT(tileLayers, 0);
    std::ifstream bakedFile(std::string(EMBERLEAP_ASSET_DIR) + "/maps/world.tmj");
    std::stringstream text;
    text << bakedFile.rdbuf();
    EXPECT_NE(text.str().find("\"compression\":\"zlib\""), std::string::npos)
        << "the baked map's layers are not packed";
}
