// Zone music: the switch after 3 s with its fades, the end of the music in room 37, close zone
// borders, and music switched off.
#include "RoomsFixture.h"
#include "game/audio/SoundScript.h"
#include "game/world/ProgressKeys.h"

#include <gtest/gtest.h>

namespace {

using test::RoomsFixture;

TEST(ZoneMusic, ZoneTable)
{
    struct Row {
        int from, to;
        const char* music; // null: the zone leaves the music as it is
    };
    const Row rows[] = {{0, 0, nullptr},    {1, 5, "NoMusic"},  {6, 11, "Level2"},  {12, 17, "Level3"},
                        {18, 25, "Level4"}, {26, 30, "Level5"}, {31, 35, "Level6"}, {36, 40, nullptr}};
    for (const Row& r : rows)
        for (int room = r.from; room <= r.to; ++room) {
            const char* m = game::LevelManager::zoneMusic(room);
            EXPECT_STREQ(m ? m : "", r.music ? r.music : "") << "room " << room;
        }
}

TEST(ZoneMusic, TheSceneStartsWithTheMusicOfTheHerosRoom)
{
    struct Case {
        int room;
        bool musicOff;
        const char* playing; // the one track that plays from the first frame on; null: none
    } cases[] = {
        {0, false, "Level1"},
        {3, false, "NoMusic"},
        {10, false, "Level2"},
        {33, false, "Level6"},
        {36, false, "Taker"},
        // The boss approach, where a reset after a death starts: the music has ended there.
        {37, false, nullptr},
        {10, true, nullptr},
    };
    const char* tracks[] = {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Taker", "NoMusic"};
    for (const Case& c : cases) {
        // The first tune's PlayMusic starts "Level1" before the first frame, wherever the hero is.
        nlohmann::json firstTune = nlohmann::json::array(
            {{{"name", "FirstMusic"}, {"components", {{{"type", "PlayMusic"}, {"Musics", "/Audio"}}}}}});
        RoomsFixture f([&](eng::ProgressStore& s) { game::set(s, game::keys::OffMusic, c.musicOff ? 1 : 0); },
                       firstTune, c.room);
        for (float after : {0.0f, 5.0f}) {
            f.run(after);
            for (const char* t : tracks)
                EXPECT_EQ(f.playing(t), c.playing && std::string(t) == c.playing)
                    << "room " << c.room << (c.musicOff ? " music off" : "") << ", " << t << " after "
                    << after << " s";
        }
    }
}

TEST(ZoneMusic, SwitchWaitsThreeSecondsThenFadesOutAndIn)
{
    RoomsFixture f;
    f.audio->PlayMusic("Level1");
    f.check(6);
    EXPECT_EQ(f.level->NextMusic, "Level2");
    f.run(2.9f);
    EXPECT_TRUE(f.playing("Level1"));
    EXPECT_EQ(f.level->CurrentMusic, "Level1");
    EXPECT_FLOAT_EQ(f.musicVolume(), 0);
    f.run(0.3f); // the switch has begun: the group fades out, the old track still sounds
    EXPECT_EQ(f.level->CurrentMusic, "Level2");
    EXPECT_LT(f.musicVolume(), -1);
    EXPECT_TRUE(f.playing("Level1"));
    f.run(1.0f); // one second later the old track is stopped and the new one starts fading in
    EXPECT_FALSE(f.playing("Level1"));
    EXPECT_TRUE(f.playing("Level2"));
    EXPECT_LT(f.musicVolume(), -1);
    f.run(1.0f);
    EXPECT_FLOAT_EQ(f.musicVolume(), 0);
}

TEST(ZoneMusic, Room0AndTheSameZoneLeaveTheMusicAlone)
{
    RoomsFixture f;
    f.audio->PlayMusic("Level1");
    f.check(0);
    f.check(1);
    f.check(0);
    EXPECT_EQ(f.level->NextMusic, "NoMusic") << "room 0 does not change what the zone asks for";
    f.run(5);
    EXPECT_TRUE(f.playing("NoMusic"));
    f.check(3);
    f.run(5);
    EXPECT_TRUE(f.playing("NoMusic")) << "same zone: no switch, no restart";
    EXPECT_FALSE(f.playing("Level1"));
}

TEST(ZoneMusic, Room36AsksForTakerAndRoom37StopsTheMusicAtOnce)
{
    RoomsFixture f;
    f.level->CurrentMusic = f.level->NextMusic = "Level6";
    f.audio->PlayMusic("Level6");
    f.check(36);
    EXPECT_EQ(f.level->NextMusic, "Taker");
    f.run(6);
    EXPECT_TRUE(f.playing("Taker"));
    EXPECT_FALSE(f.playing("Level6"));

    f.audio->PlayMusic("Level6");
    f.check(37);
    EXPECT_FALSE(f.playing("Level6"));
    EXPECT_FALSE(f.playing("Taker"));
    EXPECT_EQ(f.level->NextMusic, "Taker") << "room 37 leaves NextMusic as it was";
    EXPECT_FLOAT_EQ(f.musicVolume(), 0) << "no fade";
}

TEST(ZoneMusic, TwoBordersWithinThreeSecondsMakeOneSwitchToTheLatestZone)
{
    RoomsFixture f;
    f.audio->PlayMusic("Level1");
    f.check(6); // asks for Level2
    f.run(1);
    f.check(12); // asks for Level3 before the first switch has happened
    f.run(2.5f);
    EXPECT_EQ(f.level->CurrentMusic, "Level3");
    f.run(1);
    EXPECT_TRUE(f.playing("Level3"));
    EXPECT_FALSE(f.playing("Level1"));
    EXPECT_FALSE(f.playing("Level2")) << "the zone in between is never played";
    f.run(3); // the later routine finds nothing to do: no second fade, no restart
    EXPECT_TRUE(f.playing("Level3"));
    EXPECT_FLOAT_EQ(f.musicVolume(), 0);
}

TEST(ZoneMusic, MusicSwitchedOffStopsTheOldTrackButPlaysNothingUntilSwitchedOn)
{
    RoomsFixture f(
        [](eng::ProgressStore& s) { game::set(s, game::keys::OffMusic, 1); },
        {{{"name", "Sound"}, {"components", {{{"type", "SoundScript"}, {"manager", "/LevelManager"}}}}}});
    ASSERT_FALSE(game::SoundScript::isMusic);
    EXPECT_FLOAT_EQ(f.musicVolume(), -80);
    f.audio->PlayMusic("Level1");
    f.check(6);
    f.run(5);
    EXPECT_FALSE(f.playing("Level1"));
    EXPECT_FALSE(f.playing("Level2"));
    EXPECT_EQ(f.level->CurrentMusic, "Level1") << "the track is not advanced while music is off";
    EXPECT_FLOAT_EQ(f.musicVolume(), -80);

    f.w.find("/Sound")->getComponent<game::SoundScript>()->TurnOffMusic(false);
    EXPECT_TRUE(game::SoundScript::isMusic);
    EXPECT_FLOAT_EQ(f.musicVolume(), 0);
    EXPECT_EQ(game::get(f.w.prefs(), game::keys::OffMusic), 0);
    f.run(4.1f); // CheckMusic caught up: the zone's track switches in
    EXPECT_TRUE(f.playing("Level2"));
    EXPECT_EQ(f.level->CurrentMusic, "Level2");
    f.run(1);
    EXPECT_FLOAT_EQ(f.musicVolume(), 0);
}

TEST(ZoneMusic, BackInTheStoppedTracksZoneWithMusicOffItPlaysAgainWhenSwitchedOn)
{
    RoomsFixture f(
        [](eng::ProgressStore& s) { game::set(s, game::keys::OffMusic, 1); },
        {{{"name", "Sound"}, {"components", {{{"type", "SoundScript"}, {"manager", "/LevelManager"}}}}}});
    f.level->CurrentMusic = f.level->NextMusic = "Level2";
    f.audio->PlayMusic("Level2");
    f.check(12); // on to the "Level3" zone: the switch stops "Level2" and starts nothing
    f.run(5);
    ASSERT_FALSE(f.playing("Level2"));
    f.check(6); // back in the zone of "Level2", which is still the current music
    f.run(5);
    EXPECT_FALSE(f.playing("Level2"));

    f.w.find("/Sound")->getComponent<game::SoundScript>()->TurnOffMusic(false);
    EXPECT_TRUE(f.playing("Level2")) << "switching music on must not leave the zone silent";
    f.run(5);
    EXPECT_TRUE(f.playing("Level2"));
    EXPECT_FALSE(f.playing("Level3"));
}

TEST(ZoneMusic, PausedGameHoldsTheSwitch)
{
    RoomsFixture f;
    f.audio->PlayMusic("Level1");
    f.check(6);
    f.w.scene().time().setTimeScale(0);
    f.run(10);
    EXPECT_TRUE(f.playing("Level1"));
    EXPECT_EQ(f.level->CurrentMusic, "Level1");
    f.w.scene().time().setTimeScale(1);
    f.run(4.1f);
    EXPECT_TRUE(f.playing("Level2"));
}

} // namespace
