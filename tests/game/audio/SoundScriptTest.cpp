// The effects and music switches: their state at scene start, the toggles, the store and the mixer.
#include "game/audio/SoundScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Toggle.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Listeners and references are wired by path in both directions: each Toggle calls a method on
// /Sound, and SoundScript finds the toggles under /Canvas. Renaming an object means changing both
// ends. Both mixer fields name the same settings file.
const char* kScene = R"({"version":1,"objects":[
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"SoundToggle","components":[{"type":"UiRect"},{"type":"Toggle",
            "onValueChanged":[{"target":"/Sound","component":"SoundScript","method":"TurnOffSound"}]}]},
        {"name":"MusicToggle","components":[{"type":"UiRect"},{"type":"Toggle",
            "onValueChanged":[{"target":"/Sound","component":"SoundScript","method":"TurnOffMusic"}]}]}]},
    {"name":"Sound","components":[{"type":"SoundScript","Smixer":"settings/mixer.json","Mmixer":"settings/mixer.json",
        "soundToggle":"/Canvas/SoundToggle","musicToggle":"/Canvas/MusicToggle"}]}]})";

struct Switches {
    test::TestWorld w;
    // The switches go into the store before the load, so the script finds them at scene start; the
    // step then runs a frame before a test looks.
    Switches(int offSound, int offMusic)
    {
        game::set(w.prefs(), game::keys::OffSound, offSound);
        game::set(w.prefs(), game::keys::OffMusic, offMusic);
        w.load(kScene);
        w.step();
    }
    eng::Toggle* toggle(const char* name)
    {
        return w.find(std::string("/Canvas/") + name)->getComponent<eng::Toggle>();
    }
    float level(const char* parameter)
    {
        // Starts at 1, a level no test expects, so a getFloat that writes nothing cannot pass for
        // 0 or -80.
        float db = 1;
        w.scene().system<eng::AudioSystem>()->getFloat(parameter, db);
        return db;
    }
};

TEST(SoundScript, SceneStartShowsAndAppliesTheStoredSwitches)
{
    struct Case {
        int offSound, offMusic;
    };
    // Exactly 1 means off. The last case stores 2 in both keys and expects both toggles unset,
    // both levels at 0 and isMusic true.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{2, 2}}) {
        Switches s(c.offSound, c.offMusic);
        const bool soundOff = c.offSound == 1, musicOff = c.offMusic == 1;
        EXPECT_EQ(s.toggle("SoundToggle")->isOn(), soundOff) << c.offSound;
        EXPECT_EQ(s.toggle("MusicToggle")->isOn(), musicOff) << c.offMusic;
        EXPECT_FLOAT_EQ(s.level("SoundVolume"), soundOff ? -80 : 0);
        EXPECT_FLOAT_EQ(s.level("MusicVolume"), musicOff ? -80 : 0);
        // isMusic is static and outlives each Switches. Over the cases it must read true, true,
        // false, false, true, so a scene start has to write it in both directions.
        EXPECT_EQ(game::SoundScript::isMusic, !musicOff);
    }
}

TEST(SoundScript, TogglesSwitchTheMixerAndTheStore)
{
    struct Case {
        const char* toggle;
        bool on;
        const char* parameter;
        float level;
        game::IntKey key;
        int stored;
        bool isMusic;
    };
    const Case cases[] = {
        {"SoundToggle", true, "SoundVolume", -80, game::keys::OffSound, 1, true},
        {"MusicToggle", true, "MusicVolume", -80, game::keys::OffMusic, 1, false},
    };
    for (const Case& c : cases) {
        Switches s(0, 0);
        // A toggle that is on means its channel is off. Setting it goes through the scene's
        // onValueChanged wiring, so the method names in kScene are tested too.
        s.toggle(c.toggle)->setIsOn(c.on);
        EXPECT_FLOAT_EQ(s.level(c.parameter), c.level) << c.toggle;
        EXPECT_EQ(game::get(s.w.prefs(), c.key), c.stored) << c.toggle;
        EXPECT_EQ(game::SoundScript::isMusic, c.isMusic) << c.toggle;
        // The way back uses the same toggle: for music the level goes 0, -80, 0 and the stored key
        // 0, 1, 0.
        s.toggle(c.toggle)->setIsOn(false);
        EXPECT_FLOAT_EQ(s.level(c.parameter), 0) << c.toggle << " back on";
        EXPECT_EQ(game::get(s.w.prefs(), c.key), 0) << c.toggle << " back on";
        EXPECT_TRUE(game::SoundScript::isMusic);
    }
}

TEST(SoundScript, MusicOffSilencesWithoutTouchingTheEffects)
{
    Switches s(0, 0);
    s.toggle("MusicToggle")->setIsOn(true);
    EXPECT_FLOAT_EQ(s.level("SoundVolume"), 0);
    EXPECT_EQ(game::get(s.w.prefs(), game::keys::OffSound), 0);
}

TEST(SoundScript, WithoutAManagerSwitchingMusicOnStillWorks)
{
    // Music starts off, so its toggle is already on and setIsOn(false) is a real change. The scene
    // holds just the canvas and the Sound object.
    Switches s(0, 1);
    s.toggle("MusicToggle")->setIsOn(false);
    EXPECT_TRUE(game::SoundScript::isMusic);
    EXPECT_FLOAT_EQ(s.level("MusicVolume"), 0);
}

} // namespace
