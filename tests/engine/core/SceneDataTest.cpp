// Scene and prefab data: a reflection round trip, prefab overrides, and broken files with their one line.
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Loads JSON scenes and prefabs into a component with fields of many kinds and checks the
// resulting values, references and error text. The component lists its fields under names, and
// documents, overrides and error messages all use those names. Each test builds its own world with
// the component registered, so no scene state carries over. The broken documents share one test
// body that compares the whole message and expects an empty scene; the remaining tests cover very
// deep nesting, a field value kept in a separate file, and a scene switch spread over frames.
struct Entry {
    EMBER_RECORD(Entry)
    std::string name;
    float volume = 0.75f;
    static void describe(eng::TypeBuilder<Entry>& t)
    {
        t.field("name", &Entry::name);
        t.field("volume", &Entry::volume);
    }
};

enum class Mode { Calm, Angry };

} // namespace

// The unnamed namespace is closed around this because a specialisation of a template in eng must
// be declared in a namespace that encloses eng. The strings are the spellings that documents use;
// the bad_enum case expects them listed in this order.
template <> struct eng::EnumNames<Mode> {
    static constexpr std::pair<Mode, const char*> names[] = {{Mode::Calm, "calm"}, {Mode::Angry, "angry"}};
};

namespace {

// Target component with one field for each kind of value the tests load: plain values, vectors, a
// colour, a mask, an enum, references and lists. The initial values matter, because a field that a
// document leaves out keeps them.
class Everything : public eng::Component {
    EMBER_COMPONENT(Everything)
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    eng::Vec2 v2{0, 0};
    eng::Vec3 v3{0, 0, 0};
    eng::Color c;
    eng::LayerMask mask;
    Mode mode = Mode::Calm;
    eng::Ref<eng::Object> target;
    eng::Ref<Everything> peer;
    std::vector<Entry> entries;
    std::vector<int> numbers;
    // Not registered as a field; it only records what Say received, so a call made through the
    // type info can be observed.
    std::string said;
    void Say(std::string text) { said = text; }
    // The strings are the keys looked up in documents and prefab overrides, and they appear in the
    // expected messages. Renaming one means changing the JSON in the tests below as well.
    static void describe(eng::TypeBuilder<Everything>& t)
    {
        t.field("b", &Everything::b)
            .field("i", &Everything::i)
            .field("f", &Everything::f)
            .field("s", &Everything::s);
        t.field("v2", &Everything::v2).field("v3", &Everything::v3).field("c", &Everything::c);
        t.field("mask", &Everything::mask).field("mode", &Everything::mode);
        t.field("target", &Everything::target).field("peer", &Everything::peer);
        t.field("entries", &Everything::entries).field("numbers", &Everything::numbers);
        t.method("Say", &Everything::Say);
    }
};

// Passed to each TestWorld as its registration callback. Without it the loader would reject
// "Everything" the way it rejects "Nope" in the unknown_type case.
void reg(eng::TypeRegistry& t)
{
    t.add<Everything>();
}

TEST(SceneData, ReflectionRoundTrip)
{
    test::TestWorld w(reg);
    w.load(R"({"version":1,"objects":[
      {"name":"Other","components":[{"type":"Everything"}]},
      {"name":"A","components":[{"type":"Everything","b":true,"i":3,"f":1.5,"s":"hi","v2":[1,2],"v3":[1,2,3],
        "c":"#ff000080","mask":["Default","UI"],"mode":"angry","target":"/Other","peer":"/Other:Everything",
        "entries":[{"name":"Jump","volume":0.5},{"name":"Walk"}],"numbers":[4,5]}]}]})");
    auto* e = w.find("/A")->getComponent<Everything>();
    ASSERT_NE(e, nullptr);
    const eng::TypeInfo& info = e->typeInfo();
    EXPECT_EQ(info.field("b")->get(e), true);
    EXPECT_EQ(info.field("i")->get(e), 3);
    EXPECT_EQ(info.field("v2")->get(e), nlohmann::json::parse("[1.0,2.0]"));
    // Layer names become bits: Default is bit 0 and UI is bit 5, so the mask reads back as 1 | 32
    // = 33.
    EXPECT_EQ(info.field("mask")->get(e), (1 << 0) | (1 << 5));
    EXPECT_EQ(info.field("mode")->get(e), "angry");
    // References read back as the path text they were written with; a component reference adds a
    // colon and the type name.
    EXPECT_EQ(info.field("target")->get(e), "/Other");
    EXPECT_EQ(info.field("peer")->get(e), "/Other:Everything");
    // The "Walk" entry gives no volume, so it keeps the member's initial value. 0.75 is exact in
    // binary, which makes the plain equality check sound.
    EXPECT_EQ(info.field("entries")->get(e)[1]["volume"], 0.75f) << "record defaults kept";
    // The last two hex digits of #ff000080 are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(e->c.a, 128 / 255.0f, 1e-6);
    std::string err;
    eng::MethodArg out;
    // The text is first converted to the argument type recorded for Say. This has to succeed
    // before invoke, because out holds nothing useful otherwise.
    ASSERT_TRUE(eng::convertArg(std::string("hello"), info.method("Say")->arg, out));
    info.method("Say")->invoke(e, out);
    EXPECT_EQ(e->said, "hello");
}

TEST(SceneData, PrefabInstanceWithOverrides)
{
    test::TestWorld w(reg);
    auto prefab = std::make_shared<eng::Prefab>();
    prefab->path = "prefabs/thing.json";
    prefab->root = nlohmann::json::parse(R"({"version":1,"root":{"name":"Thing","tag":"Enemy",
        "components":[{"type":"Everything","i":1,"target":"Eye"}],
        "children":[{"name":"Eye","components":[{"type":"Everything","i":2}]}]}})");
    // Stored under the same path that the scene's "prefab" key names, which is how the instance
    // finds it.
    w.scene().assets().put<eng::Prefab>("prefabs/thing.json", prefab);
    // An override key is an object path relative to the instance root, then either a colon with
    // component and field, or a dot with a property of the object. An empty path means the root
    // itself, so ":Everything.i" turns the prefab's 1 into 9.
    w.load(R"({"version":1,"objects":[{"name":"Far"},
        {"prefab":"prefabs/thing.json","name":"Thing2","position":[4,0],
         "overrides":{":Everything.i":9,"Eye:Everything.target":"/Far","Eye.active":false}}]})");
    eng::Object* t = w.find("/Thing2");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tag(), "Enemy");
    EXPECT_EQ(t->getComponent<Everything>()->i, 9);
    // "Eye" has no leading slash, so it is looked up from the object that holds the reference. The
    // override "/Far" starts at the scene root instead.
    EXPECT_EQ(t->getComponent<Everything>()->target.get(), t->find("Eye"))
        << "refs are relative to their object";
    EXPECT_EQ(t->find("Eye")->getComponent<Everything>()->target.get(), w.find("/Far"));
    EXPECT_FALSE(t->find("Eye")->activeSelf());
    eng::Object* spawned = eng::instantiate(w.scene(), *prefab, {1, 1, 0}, eng::rotationZ(0));
    ASSERT_NE(spawned, nullptr);
    // The second copy must point at its own Eye, not at the one under Thing2, which came from the
    // same prefab.
    EXPECT_EQ(spawned->getComponent<Everything>()->target.get(), spawned->find("Eye"));
}

struct Broken {
    // Becomes the suffix of the generated test name, so it must be unique and use only letters,
    // digits and underscores.
    const char* name;
    const char* json;
    const char* message;
};

class BrokenScene : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenScene, OneLineAndNothingLeft)
{
    test::TestWorld w(reg);
    std::string error;
    // The last argument turns parse exceptions off. Text such as "{" then gives a discarded value,
    // which the loader itself has to report.
    nlohmann::json doc = nlohmann::json::parse(GetParam().json, nullptr, false);
    EXPECT_FALSE(eng::loadSceneObjects(w.scene(), doc, "bad.json", error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Some documents fail after a valid part: missing_prefab lists a good object "A" first, and
    // that one must be gone too.
    EXPECT_EQ(w.scene().rootCount(), 0) << "a broken file leaves nothing behind";
}

// Messages run from the outside in: file, object path, component and field, then the reason.
// Several numbers sit just past a type's limit. Version 4294967297 is 2^32 + 1, which would become
// 1 if cut to 32 bits and pass as supported; 1e39 is above the largest float, about 3.4e38.
const Broken kBroken[] = {
    {"not_json", "{", "bad.json: not valid JSON"},
    {"no_version", R"({"objects":[]})", "bad.json: expected { \"version\": 1, \"objects\": [ ... ] }"},
    {"future_version", R"({"version":7,"objects":[]})", "bad.json: version 7 is not supported (expected 1)"},
    {"unknown_type", R"({"version":1,"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
     "bad.json: /A: unknown component type \"Nope\""},
    {"unknown_field", R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","x":1}]}]})",
     "bad.json: /A: Everything has no field \"x\""},
    {"wrong_kind",
     R"({"version":1,"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Everything","f":"fast"}]}]}]})",
     "bad.json: /A/B: Everything.f: expected a number, got \"fast\""},
    {"bad_ref",
     R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","target":"/Nowhere"}]}]})",
     "bad.json: /A: Everything.target: no object at \"/Nowhere\""},
    {"bad_layer", R"({"version":1,"objects":[{"name":"A","layer":"Lava"}]})",
     "bad.json: /A: layer: expected a layer name of settings/physics.json, got \"Lava\""},
    {"bad_enum",
     R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","mode":"sleepy"}]}]})",
     "bad.json: /A: Everything.mode: expected one of \"calm\" \"angry\", got \"sleepy\""},
    {"bad_record",
     R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","entries":[{"nam":"x"}]}]}]})",
     "bad.json: /A: Everything.entries: [0]: Entry has no field \"nam\""},
    {"missing_prefab", R"({"version":1,"objects":[{"name":"A"},{"prefab":"prefabs/none.json"}]})",
     "bad.json: /: prefab: " EMBERLEAP_ASSET_DIR "/prefabs/none.json: cannot open the file"},
    {"unknown_key", R"({"version":1,"objects":[{"name":"A","colour":1}]})",
     "bad.json: /A: unknown key \"colour\""},
    {"version_beyond_int", R"({"version":4294967297,"objects":[]})",
     "bad.json: version 4294967297 is not supported (expected 1)"},
    {"float_beyond_range",
     R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","f":1e39}]}]})",
     "bad.json: /A: Everything.f: expected a finite number, got 1e+39"},
    {"int_beyond_range",
     R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","i":99999999999}]}]})",
     "bad.json: /A: Everything.i: expected a whole number from -2147483648 to 2147483647, got 99999999999"},
    {"position_beyond_range", R"({"version":1,"objects":[{"name":"A","position":[0,-1e300]}]})",
     "bad.json: /A: position: expected finite numbers, got [0,-1e+300]"},
    {"missing_field_file", R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","entries":{"$file":"none.json"}}]}]})",
     "bad.json: /A: Everything.entries: " EMBERLEAP_ASSET_DIR "/none.json: cannot open the file"},
    {"field_file_without_version",
     R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","entries":{"$file":")" EMBERLEAP_FIXTURES_DIR
     R"(/field_no_version.json"}}]}]})",
     "bad.json: /A: Everything.entries: " EMBERLEAP_FIXTURES_DIR "/field_no_version.json: expected { \"version\": 1, \"value\": ... }"},
    {"bad_value_in_field_file",
     R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything","entries":{"$file":")" EMBERLEAP_FIXTURES_DIR
     R"(/field_bad_entry.json"}}]}]})",
     "bad.json: /A: Everything.entries: " EMBERLEAP_FIXTURES_DIR "/field_bad_entry.json: [0]: Entry has no field \"nam\""},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenScene, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// Children nested far deeper than any scene would take the loader past the end of the stack.
TEST(SceneData, ChildrenNestedTooDeepAreOneLine)
{
    test::TestWorld w(reg);
    std::string text = R"({"version":1,"objects":[)";
    // Far beyond the 256 levels the loader accepts. Each level opens an object and its children
    // array, so the second loop must close exactly as many.
    constexpr int kLevels = 40000;
    for (int i = 0; i < kLevels; ++i)
        text += R"({"name":"C","children":[)";
    for (int i = 0; i < kLevels; ++i)
        text += "]}";
    text += "]}";
    nlohmann::json doc = nlohmann::json::parse(text);
    std::string error;
    EXPECT_FALSE(eng::loadSceneObjects(w.scene(), doc, "deep.json", error));
    // Only parts of the message are compared, because the path in it repeats "/C" for the nested
    // objects.
    EXPECT_NE(error.find("deep.json: /C"), std::string::npos) << error;
    EXPECT_NE(error.find("children nest deeper than 256 levels"), std::string::npos) << error;
    EXPECT_EQ(w.scene().rootCount(), 0);
}

TEST(SceneData, AFieldValueFromADataFileOfItsOwn)
{
    test::TestWorld w(reg);
    // The raw string is closed and reopened around the macro so that the compiler joins the
    // fixture directory into the JSON path.
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[{"name":"A","components":[{"type":"Everything",
        "entries":{"$file":")" EMBERLEAP_FIXTURES_DIR R"(/field_entries.json"}}]}]})"));
    const auto* e = w.find("/A")->getComponent<Everything>();
    // Stops the test here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(e->entries.size(), 2u);
    EXPECT_EQ(e->entries[0].name, "rain");
    EXPECT_FLOAT_EQ(e->entries[0].volume, 0.5f);
    EXPECT_EQ(e->entries[1].name, "wind");
    EXPECT_FLOAT_EQ(e->entries[1].volume, 0.75f);
}

TEST(SceneData, AsyncLoadReportsProgressThenSwitches)
{
    test::TestWorld w(reg);
    std::string dir = ::testing::TempDir() + "/scenes_async";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/one.json") << R"({"version":1,"objects":[{"name":"One"}]})";
    std::ofstream(dir + "/two.json") << R"({"version":1,"objects":[{"name":"Two"}]})";
    eng::SceneManager& sm = w.engine().scenes();
    sm.setBuildList({dir + "/one.json", dir + "/two.json"});
    std::string error;
    ASSERT_TRUE(sm.loadNow("0", error)) << error;
    eng::Object* keeper = w.scene().createObject("Keeper");
    w.scene().dontDestroyOnLoad(keeper);
    sm.setWaitForReads(true);
    // Held by reference so that each pass of the loop reads the progress the manager has just
    // updated.
    const eng::AsyncLoad& op = sm.loadSceneAsync(1);
    std::vector<float> progress;
    // The limit of ten frames turns a load that never completes into a failed check instead of a
    // hang.
    for (int i = 0; i < 10 && !op.isDone; ++i) {
        w.step();
        progress.push_back(op.progress);
    }
    EXPECT_TRUE(op.isDone);
    EXPECT_GE(progress.size(), 3u) << "advanced over several frames";
    // Progress may stay level between frames but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(w.find("/One"), nullptr);
    EXPECT_NE(w.find("/Two"), nullptr);
    EXPECT_NE(w.find("/Keeper"), nullptr) << "kept across loads";
    EXPECT_EQ(sm.activeIndex(), 1);
}

} // namespace
