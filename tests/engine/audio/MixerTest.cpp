// Decibel maths, the gain of nested groups, exposed parameters and the mixer file.
#include "engine/audio/Mixer.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/MixerState.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;

// Checks the mixer from the bottom up: the decibel conversions, then a state built over a parsed
// mixer, whose named parameters set group volumes that multiply down the tree, and finally the
// parsing and the asset paths that name groups. Most tests use mixers written inline, while the
// last two load the game's own mixer file from the source assets.
TEST(Decibels, ConvertBothWays)
{
    struct Case {
        float db;
        float gain;
    };
    const Case cases[] = {{0, 1},         {-6, 0.501187f}, {-20, 0.1f}, {-40, 0.01f},
                          {-80, 0.0001f}, {6, 1.995262f},  {20, 10}};
    for (const Case& c : cases) {
        // The tolerance scales with the gain, since a fixed one would be too loose for 0.0001 or
        // too tight for 10.
        EXPECT_NEAR(eng::decibelsToGain(c.db), c.gain, c.gain * 1e-4f) << c.db << " dB";
        EXPECT_NEAR(eng::gainToDecibels(c.gain), c.db, 1e-3f) << c.gain;
    }
    EXPECT_NEAR(eng::gainToDecibels(0.5f), -6.0206f, 1e-3f);
    // Zero gain has no finite decibel value, so the conversion stops at the mixer's floor of -80.
    EXPECT_EQ(eng::gainToDecibels(0), -80);
    // A group at -80 dB is silent, not merely quiet.
    EXPECT_EQ(eng::heardGain(-80), 0);
    // Just above the floor the plain conversion applies again: 10^(-79.9 / 20) is about 0.000101,
    // so silence is a cut at -80 and not a gradual bend towards it.
    EXPECT_NEAR(eng::heardGain(-79.9f), 0.000101f, 1e-6f);
}

// A failed parse is reported as a test failure, but the mixer is still returned, so callers never
// get a null pointer.
std::shared_ptr<const eng::Mixer> parseMixer(const std::string& text)
{
    auto m = std::make_shared<eng::Mixer>();
    std::string error;
    EXPECT_TRUE(eng::Mixer::parse(json::parse(text), "mixer.json", *m, error)) << error;
    return m;
}

// master → effects → ui, master → music.
const char* kNested = R"({"version":1,"groups":[{"name":"master"},{"name":"effects","parent":"master"},
    {"name":"ui","parent":"effects","volume":-6},{"name":"music","parent":"master"}],
    "parameters":[{"name":"Master","group":"master"},{"name":"SoundVolume","group":"effects"},
    {"name":"MusicVolume","group":"music"}]})";

// With master and effects both at -6 dB, effects is heard at 0.501187 × 0.501187 = 0.251189, and
// ui multiplies that by its own -6 dB again. Music hangs directly from master, so effects at -80
// silences ui but leaves music at 1.
TEST(MixerState, GroupGainIsTheProductDownFromTheRoot)
{
    struct Case {
        float master, effects, music;
        float expectEffects, expectUi, expectMusic;
    };
    const float ui = 0.501187f; // the ui group's own -6 dB
    const Case cases[] = {
        {0, 0, 0, 1, ui, 1},  {-6, -6, 0, 0.251189f, 0.251189f * ui, 0.501187f}, {0, -80, 0, 0, 0, 1},
        {-80, 0, 0, 0, 0, 0}, {-20, 6, -40, 0.199526f, 0.199526f * ui, 0.001f},
    };
    for (const Case& c : cases) {
        eng::MixerState s(parseMixer(kNested));
        s.setFloat("Master", c.master);
        s.setFloat("SoundVolume", c.effects);
        s.setFloat("MusicVolume", c.music);
        const auto& m = s.mixer();
        EXPECT_NEAR(s.groupGain(m.findGroup("effects")), c.expectEffects, 1e-5f)
            << c.master << "/" << c.effects;
        EXPECT_NEAR(s.groupGain(m.findGroup("ui")), c.expectUi, 1e-5f) << c.master << "/" << c.effects;
        EXPECT_NEAR(s.groupGain(m.findGroup("music")), c.expectMusic, 1e-5f) << c.master << "/" << c.music;
    }
}

// Out-of-range values are accepted, not refused: setFloat returns true and the value read back is
// the nearest limit, so -200 reads as -80 and 35 as 20.
TEST(MixerState, ParametersReadBackClampedToTheMixerRange)
{
    eng::MixerState s(parseMixer(kNested));
    struct Case {
        float set, read;
    };
    for (const Case& c : {Case{-6, -6}, Case{0, 0}, Case{-80, -80}, Case{-200, -80}, Case{35, 20}}) {
        ASSERT_TRUE(s.setFloat("MusicVolume", c.set));
        float out = 1234;
        ASSERT_TRUE(s.getFloat("MusicVolume", out));
        EXPECT_EQ(out, c.read) << c.set;
    }
}

TEST(MixerState, UnknownParameterWarnsOncePerCallAndChangesNothing)
{
    eng::MixerState s(parseMixer(kNested));
    s.setFloat("MusicVolume", -12);
    // Taken after the valid change, so the comparison below shows that the refused calls did not
    // count as changes.
    const unsigned revision = s.revision();
    eng::LogCapture log;
    EXPECT_FALSE(s.setFloat("musicVolume", -80)); // names are exact
    EXPECT_FALSE(s.setFloat("Nothing", 0));
    float out = 99;
    EXPECT_FALSE(s.getFloat("Nothing", out));
    // A failed read leaves the caller's variable as it was, so a default set beforehand survives.
    EXPECT_EQ(out, 99);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.count("Mixer: no exposed parameter \"musicVolume\""), 1);
    // One warning comes from setFloat and one from getFloat: reads of an unknown name warn as
    // well, and repeats are not suppressed.
    EXPECT_EQ(log.count("Mixer: no exposed parameter \"Nothing\""), 2);
    EXPECT_EQ(s.revision(), revision);
    ASSERT_TRUE(s.getFloat("MusicVolume", out));
    EXPECT_EQ(out, -12);
    EXPECT_EQ(s.groupGain(s.mixer().findGroup("effects")), 1);
}

// Each text breaks one rule. Among them, the first group is the root and has no parent, and a
// parent must be listed before its children, which also keeps cycles out of the tree.
TEST(MixerFile, BadFilesGiveOneLineNamingTheProblem)
{
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"groups":[{"name":"master"}]})", "version"},
        {R"({"version":2,"groups":[{"name":"master"}]})", "version 2 is not supported"},
        {R"({"version":1,"groups":[]})", "groups: expected a non-empty array"},
        {R"({"version":1,"groups":[{"name":"master"},{"name":"music"}]})", "groups[1].parent"},
        {R"({"version":1,"groups":[{"name":"master","parent":"music"}]})",
         "groups[0].parent: the first group is the root"},
        {R"({"version":1,"groups":[{"name":"master"},{"name":"a","parent":"b"},{"name":"b","parent":"master"}]})",
         "no group \"b\" is listed before it"},
        {R"({"version":1,"groups":[{"name":"master"},{"name":"master","parent":"master"}]})", "listed twice"},
        {R"({"version":1,"groups":[{"name":"master","volume":"loud"}]})",
         "groups[0].volume: expected decibels"},
        {R"({"version":1,"groups":[{"name":"master","volume":30}]})", "expected -80 to 20 dB"},
        {R"({"version":1,"groups":[{"name":"master"}],"parameters":[{"name":"X","group":"music"}]})",
         "parameters[0].group: no group \"music\""},
        {R"({"version":1,"groups":[{"name":"master"}],"parameters":[{"group":"master"}]})",
         "parameters[0].name"},
    };
    for (const Case& c : cases) {
        eng::Mixer m;
        std::string error;
        EXPECT_FALSE(eng::Mixer::parse(json::parse(c.text), "settings/mixer.json", m, error)) << c.text;
        EXPECT_NE(error.find("settings/mixer.json: "), std::string::npos) << error;
        // Only a fragment is compared, so the wording around it can change as long as the file,
        // the faulty field or value and the single line remain.
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(MixerFile, TheGamesMixerRoutesBothParameters)
{
    eng::AssetDatabase db(EMBERLEAP_SOURCE_DIR "/assets");
    std::string error;
    auto mixer = eng::loadMixer(db, "settings/mixer.json", error);
    ASSERT_TRUE(mixer) << error;
    const auto& groups = mixer->groups();
    // Lookups give a negative index for a missing name, so these must stop the test before the
    // results are cast to size_t and used as indices below.
    ASSERT_GE(mixer->findParameter("SoundVolume"), 0);
    ASSERT_GE(mixer->findParameter("MusicVolume"), 0);
    const auto& p = mixer->parameters();
    EXPECT_EQ(groups[size_t(p[size_t(mixer->findParameter("SoundVolume"))].group)].name, "effects");
    EXPECT_EQ(groups[size_t(p[size_t(mixer->findParameter("MusicVolume"))].group)].name, "music");
    // The switches' groups sit under the player's volume levels, which sit under the master level.
    for (const char* level : {"MasterLevel", "EffectsLevel", "MusicLevel"})
        EXPECT_GE(mixer->findParameter(level), 0) << level;
    auto parentOf = [&](const char* g) {
        return groups[size_t(groups[size_t(mixer->findGroup(g))].parent)].name;
    };
    EXPECT_EQ(parentOf("effects"), "effectsLevel");
    EXPECT_EQ(parentOf("music"), "musicLevel");
    EXPECT_EQ(parentOf("effectsLevel"), "master");
    EXPECT_EQ(parentOf("musicLevel"), "master");
}

// A bare name is looked up in settings/mixer.json, as the error for "drums" shows; the part before
// a # picks the mixer file explicitly.
TEST(MixerGroupHandle, NamesAGroupByItselfOrWithItsMixer)
{
    eng::AssetDatabase db(EMBERLEAP_SOURCE_DIR "/assets");
    db.registerLoader<eng::Mixer>(eng::loadMixer);
    db.registerLoader<eng::MixerGroup>(eng::loadMixerGroup);
    struct Case {
        const char* path;
        const char* mixer;
        const char* group;
        const char* error;
    };
    const Case cases[] = {
        {"effects", "settings/mixer.json", "effects", nullptr},
        {"settings/mixer.json#music", "settings/mixer.json", "music", nullptr},
        {"drums", nullptr, nullptr, "settings/mixer.json: no mixer group \"drums\""},
        {"settings/mixer.json#", nullptr, nullptr, "expected a mixer group"},
        {"settings/none.json#music", nullptr, nullptr, "none.json: cannot open"},
    };
    for (const Case& c : cases) {
        std::string error;
        eng::Asset<eng::MixerGroup> g = db.load<eng::MixerGroup>(c.path, error);
        if (c.error) {
            EXPECT_FALSE(g) << c.path;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // Failing cases carry null for mixer and group, so they must not reach the comparisons
            // below.
            continue;
        }
        ASSERT_TRUE(g) << error;
        EXPECT_EQ(g->mixer, c.mixer);
        EXPECT_EQ(g->name, c.group);
        // The path stays as written: "effects" is not expanded to its full form with the mixer
        // file.
        EXPECT_EQ(g.path(), c.path); // the data value round-trips
    }
}

} // namespace
