#pragma once
// A scene of empty rooms for the room check and the zone music: "/Rooms/Room<n>" with "Platforms",
// "Background" and an inactive "Boundary" each, a LevelManager over them, a water sheep, and a
// catalogue whose music entries loop. The hero's position is played by switching boundaries by hand.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSource.h"
#include "game/audio/SoundCatalogue.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/LevelManager.h"
#include "support/TestWorld.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace test {

inline nlohmann::json musicEntry(const std::string& name)
{
    return {{"name", name},
            {"clip", "music/" + name + ".ogg"},
            {"loop", true},
            {"volumeVariance", 0},
            {"pitchVariance", 0}};
}

struct RoomsFixture {
    static constexpr int kRooms = 38;
    TestWorld w;
    game::LevelManager* level = nullptr;
    game::AudioManager* audio = nullptr;

    // `extra` adds objects to the scene; `prefs` runs before the scene is built; the hero starts in
    // room `startRoom` (its boundary active at load), or in none.
    explicit RoomsFixture(const std::function<void(eng::ProgressStore&)>& prefs = {},
                          nlohmann::json extra = {}, int startRoom = -1)
    {
        if (prefs)
            prefs(w.prefs());
        nlohmann::json rooms = nlohmann::json::array(), platforms = nlohmann::json::array(),
                       backgrounds = nlohmann::json::array(), boundaries = nlohmann::json::array();
        for (int i = 0; i < kRooms; ++i) {
            const std::string room = "/Rooms/Room" + std::to_string(i);
            rooms.push_back({{"name", "Room" + std::to_string(i)},
                             {"children",
                              {{{"name", "Platforms"}},
                               {{"name", "Background"}},
                               {{"name", "Boundary"}, {"active", i == startRoom}}}}});
            platforms.push_back(room + "/Platforms");
            // Every third room has no background: empty entries are skipped.
            backgrounds.push_back(i % 3 == 2 ? nlohmann::json() : nlohmann::json(room + "/Background"));
            boundaries.push_back(room + "/Boundary");
        }
        nlohmann::json musics = nlohmann::json::array();
        for (const char* m : {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Taker", "NoMusic"})
            musics.push_back(musicEntry(m));
        nlohmann::json objects = {
            {{"name", "Rooms"}, {"children", rooms}},
            {{"name", "WaterSheep"}},
            {{"name", "Audio"},
             {"components", {{{"type", "AudioManager"}, {"MusicMixerGroup", "music"}, {"musics", musics}}}}},
            {{"name", "LevelManager"},
             {"components",
              {{{"type", "LevelManager"},
                {"GridPlatforms", platforms},
                {"GridBackgrounds", backgrounds},
                {"Boundarys", boundaries},
                {"WaterSheep", "/WaterSheep"},
                {"audioMixer", "settings/mixer.json"},
                {"Musics", "/Audio"},
                {"NextMusic", "Level1"},
                {"CurrentMusic", "Level1"}}}}}};
        for (auto& o : extra)
            objects.push_back(o);
        w.load(nlohmann::json{{"version", 1}, {"objects", objects}}.dump());
        level = w.find("/LevelManager")->getComponent<game::LevelManager>();
        audio = w.find("/Audio")->getComponent<game::AudioManager>();
        w.step();
    }

    eng::Object* platforms(int i) { return w.find("/Rooms/Room" + std::to_string(i) + "/Platforms"); }
    eng::Object* background(int i) { return w.find("/Rooms/Room" + std::to_string(i) + "/Background"); }
    eng::Object* boundary(int i) { return w.find("/Rooms/Room" + std::to_string(i) + "/Boundary"); }

    // The hero stands in room `i` (-1: on a box edge, in no room) when a check trigger fires.
    void check(int i)
    {
        for (int r = 0; r < kRooms; ++r)
            boundary(r)->setActive(r == i);
        game::CheckPlayerPos::CheckPos = true;
        w.step();
    }

    std::set<int> activeRooms()
    {
        std::set<int> on;
        for (int i = 0; i < kRooms; ++i) {
            const bool p = platforms(i)->activeSelf();
            // A room's background follows its platforms; rooms without one keep theirs as it was.
            if (i % 3 != 2) {
                EXPECT_EQ(background(i)->activeSelf(), p) << "room " << i;
            }
            if (p)
                on.insert(i);
        }
        return on;
    }

    bool playing(const std::string& music)
    {
        game::Sound* s = game::SoundCatalogue::find(audio->musics, music);
        return s && s->source && s->source->isPlaying();
    }
    float musicVolume()
    {
        float db = 0;
        w.scene().system<eng::AudioSystem>()->getFloat("MusicVolume", db);
        return db;
    }
    // Runs `seconds` of game time in frames of 0.02 s.
    void run(float seconds) { w.step(int(seconds / 0.02f + 0.5f)); }
};

} // namespace test
