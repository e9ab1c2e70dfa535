#include "game/world/LevelManager.h"

#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tiled/TiledImport.h"
#include "game/audio/FadeMixerGroup.h"
#include "game/audio/SoundCatalogue.h"
#include "game/audio/SoundScript.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/player/Movement.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/ProgressKeys.h"
#include "game/world/RunBundles.h"
#include "game/world/TimerCountdown.h"

namespace game {

namespace {
constexpr int kFirstSheepRoom = 33, kLastSheepRoom = 35;
constexpr int kTakerRoom = 36, kMusicEndRoom = 37;
constexpr double kSwitchDelay = 3;
constexpr float kFadeSeconds = 1;
constexpr float kUp = 20;    // clamped to full level by the fade
constexpr float kDown = -20; // clamped to silence
constexpr int kWorldScene = 1;
constexpr int kNoSavesAchievement = 10;

// An unset reference is skipped, so callers can pass optional objects without a test.
void setActive(const eng::Ref<eng::Object>& o, bool on)
{
    if (eng::Object* p = o.get())
        p->setActive(on);
}

// The index must lie inside the list; both callers loop over the length of Boundarys. A boundary
// under a switched-off parent counts as inactive.
bool isActive(const std::vector<eng::Ref<eng::Object>>& list, int i)
{
    const eng::Object* o = list[size_t(i)].get();
    return o && o->activeInHierarchy();
}
} // namespace

void LevelManager::describe(eng::TypeBuilder<LevelManager>& t)
{
    t.field("GridPlatforms", &LevelManager::GridPlatforms);
    t.field("GridBackgrounds", &LevelManager::GridBackgrounds);
    t.field("WaterSheep", &LevelManager::WaterSheep);
    t.field("Boundarys", &LevelManager::Boundarys);
    t.field("AstralCage", &LevelManager::AstralCage);
    t.field("Astral", &LevelManager::Astral);
    t.field("Rezzetta", &LevelManager::Rezzetta);
    t.field("RezzettaIceBlock", &LevelManager::RezzettaIceBlock);
    t.field("audioMixer", &LevelManager::audioMixer);
    t.field("Musics", &LevelManager::Musics);
    t.field("NextMusic", &LevelManager::NextMusic);
    t.field("CurrentMusic", &LevelManager::CurrentMusic);
    t.field("BlackScreenFade", &LevelManager::BlackScreenFade);
    t.field("Tutorial", &LevelManager::Tutorial);
    t.field("map", &LevelManager::map);
    t.field("CatHero", &LevelManager::CatHero).field("FinalStats", &LevelManager::FinalStats);
    t.field("DeadStats", &LevelManager::DeadStats).field("Achievement", &LevelManager::Achievement);
    t.readOnly<int>("minG", [](const LevelManager& m) { return m.minG; });
    t.readOnly<int>("maxG", [](const LevelManager& m) { return m.maxG; });
    t.readOnly<int>("deaths", [](const LevelManager& m) { return m.deaths; });
    t.readOnly<int>("completions", [](const LevelManager& m) { return m.completions; });
    t.method("CheckMusic", &LevelManager::CheckMusic);
    t.method("SwitchMusic", &LevelManager::SwitchMusic);
    t.method("Dead", &LevelManager::Dead).method("DeadScreen", &LevelManager::DeadScreen);
    t.method("LevelCompleted", &LevelManager::LevelCompleted)
        .method("StatsScreen", &LevelManager::StatsScreen);
    t.method("ResetAfterDeath", &LevelManager::ResetAfterDeath);
    t.method("StartResetScene", &LevelManager::StartResetScene);
    t.method("ResetAndBackToBeginning", &LevelManager::ResetAndBackToBeginning);
    t.method("ResetTimer", &LevelManager::ResetTimer)
        .method("DeleteAllProgress", &LevelManager::DeleteAllProgress);
    t.method("Reload", &LevelManager::Reload).method("ButtonSound", &LevelManager::ButtonSound);
}

const char* LevelManager::zoneMusic(int room)
{
    // "NoMusic" is a track name like the others, not null, so walking into rooms 1 to 5 also asks
    // for a switch.
    if (room >= 1 && room <= 5)
        return "NoMusic";
    if (room >= 6 && room <= 11)
        return "Level2";
    if (room >= 12 && room <= 17)
        return "Level3";
    if (room >= 18 && room <= 25)
        return "Level4";
    if (room >= 26 && room <= 30)
        return "Level5";
    if (room >= 31 && room <= 35)
        return "Level6";
    return nullptr;
}

void LevelManager::onCreate()
{
    // Rooms set by hand win: the map is read only while Boundarys is empty.
    if (map && Boundarys.empty())
        fillFromMap();
    const size_t rooms = Boundarys.size();
    // A mismatch is only logged. Play goes on because setRoom and update compare the room number
    // with the length of the platform and background arrays before using it.
    if (GridPlatforms.size() != rooms || GridBackgrounds.size() != rooms)
        eng::Log::error(object().path() + ": LevelManager: " + std::to_string(rooms) + " Boundarys but " +
                        std::to_string(GridPlatforms.size()) + " GridPlatforms and " +
                        std::to_string(GridBackgrounds.size()) +
                        " GridBackgrounds; the missing rooms stay as they are");
}

void LevelManager::fillFromMap()
{
    eng::ImportedMap rooms;
    std::string error;
    // On failure the room arrays stay untouched. Boundarys is then still empty, so heroRoom gives
    // -1 and no room is switched.
    if (!eng::collectImportedMap(*map, rooms, error)) {
        eng::Log::error(object().path() + ": LevelManager: map: " + error);
        return;
    }
    GridPlatforms.assign(rooms.platforms.begin(), rooms.platforms.end());
    GridBackgrounds.assign(rooms.backgrounds.begin(), rooms.backgrounds.end());
    Boundarys.assign(rooms.boundaries.begin(), rooms.boundaries.end());
}

void LevelManager::onStart()
{
    if (eng::Object* fade = BlackScreenFade.get())
        ScreenAnim = fade->getComponent<eng::Animator>();
    // This has to happen before the first update, where startMusic plays a track only if isMusic
    // is on.
    if (get(prefs(), keys::OffMusic) == 0)
        SoundScript::isMusic = true;
    if (get(prefs(), keys::AstralFree) == 1) {
        setActive(AstralCage, true);
        setActive(Astral, true);
    }
    if (get(prefs(), keys::RezzettaFree) == 1) {
        setActive(RezzettaIceBlock, false);
        setActive(Rezzetta, true);
        setActive(WaterSheep, false);
    }
    if (get(prefs(), keys::Panic) == 1)
        setActive(WaterSheep, false);
    // The key is written as soon as the tutorial is shown, so the next start skips it even if the
    // player never finished it.
    if (get(prefs(), keys::TutorComplete) == 0) {
        setActive(Tutorial, true);
        set(prefs(), keys::TutorComplete, 1);
    }
}

void LevelManager::update()
{
    const int room = heroRoom();
    if (firstFrame) {
        firstFrame = false;
        if (room >= 0) {
            startMusic(room);
            switchOffFarRooms(room);
        }
    }
    // A room that is switched off under the hero means it was placed there, not walked in.
    const bool placed = room >= 0 && size_t(room) < GridPlatforms.size() && GridPlatforms[size_t(room)] &&
                        !GridPlatforms[size_t(room)]->activeSelf();
    if (CheckPlayerPos::CheckPos || placed)
        CheckBoundary();
}

int LevelManager::heroRoom() const
{
    // If two boundaries are active at once, the lower room is returned.
    for (int i = 0; i < int(Boundarys.size()); ++i)
        if (isActive(Boundarys, i))
            return i;
    return -1;
}

void LevelManager::switchOffFarRooms(int room)
{
    // The world loads with every room on. From the first frame only the hero's room and its
    // neighbours run, as after any room check: the check leaves every room as it is while the hero
    // is in room 0, so without this the whole world would run until the hero first climbs.
    for (int i = 0; i < int(GridPlatforms.size()); ++i)
        if (i < room - 1 || i > room + 1)
            setRoom(i, false);
}

void LevelManager::startMusic(int room)
{
    // Room 0 keeps the scene's first tune; zone music ends in the boss approach.
    const char* track = room == 0 ? nullptr : room < kTakerRoom ? zoneMusic(room) : "Taker";
    // From room 37 up the current track is stopped and "Taker" is only noted as current, not
    // played. That is why an equal name does not return early when silent.
    const bool silent = room >= kMusicEndRoom;
    AudioManager* m = Musics.get();
    if (!track || (CurrentMusic == track && !silent))
        return;
    if (m && m->IsMusicPlaying(CurrentMusic))
        m->StopMusic(CurrentMusic);
    // Both names change together, so a following CheckMusic for the same zone sees no difference
    // and starts no switch.
    CurrentMusic = NextMusic = track;
    if (m && !silent && SoundScript::isMusic)
        m->PlayMusic(CurrentMusic);
}

void LevelManager::setRoom(int room, bool on)
{
    // Background first on the way in, platforms first on the way out.
    const size_t i = size_t(room);
    if (on && i < GridBackgrounds.size())
        setActive(GridBackgrounds[i], true);
    if (i < GridPlatforms.size())
        setActive(GridPlatforms[i], on);
    if (!on && i < GridBackgrounds.size())
        setActive(GridBackgrounds[i], false);
}

// Scans the rooms upwards. With the hero in room 11, room 10 is first switched off in its own pass
// and comes back on when the scan reaches 11; room 12 is switched on there and spared in the next
// pass because maxG is now 12. If rooms 5 and 6 are both active, rooms 4 to 7 stay on and room 6
// has the last word on the music.
void LevelManager::CheckBoundary()
{
    const int rooms = int(Boundarys.size());
    for (int i = 0; i < rooms; ++i) {
        if (!isActive(Boundarys, i)) {
            // The upper neighbour of the last check is spared: it may be the one just activated.
            if (i != maxG)
                setRoom(i, false);
            continue;
        }
        if (i > 0) {
            setRoom(i - 1, true);
            minG = i - 1;
        }
        if (i != rooms - 1) {
            setRoom(i + 1, true);
            maxG = i + 1;
        }
        // Decided anew for each active room, so the sheep also disappears when the hero leaves
        // rooms 33 to 35.
        const bool sheep = i >= kFirstSheepRoom && i <= kLastSheepRoom && get(prefs(), keys::Panic) == 0;
        setActive(WaterSheep, sheep);
        setRoom(i, true);
        // Room 0 ends the scan here: the music stays as it is and the rooms above its neighbour
        // are not touched.
        if (i == 0)
            break;
        if (const char* music = zoneMusic(i)) {
            NextMusic = music;
            CheckMusic();
        }
        // These tracks stop at once, without the fade, and CurrentMusic keeps its name.
        if (i == kMusicEndRoom) {
            if (AudioManager* m = Musics.get()) {
                m->StopMusic("Level6");
                m->StopMusic("Taker");
            }
        }
        // zoneMusic gives null for room 36, so its track is requested here.
        if (i == kTakerRoom) {
            NextMusic = "Taker";
            CheckMusic();
        }
    }
    // Lowered only after the scan, so one raised flag gives one check.
    CheckPlayerPos::CheckPos = false;
}

void LevelManager::CheckMusic()
{
    if (CurrentMusic != NextMusic)
        startRoutine(SwitchMusic());
}

// Several requests may be waiting at once. Going from room 11 to 12, "Level2" fades out 3 s after
// the request, and "Level3" starts 1 s later.
eng::Routine LevelManager::SwitchMusic()
{
    co_await eng::wait(kSwitchDelay);
    // The names are compared again after the wait: the hero may have gone back, or an earlier
    // request may have made the switch already.
    if (CurrentMusic == NextMusic)
        co_return;
    const std::string previous = CurrentMusic;
    startRoutine(FadeMixerGroup::StartFade(scene(), "MusicVolume", kFadeSeconds, kDown));
    // Changed before the fade is over, so a request that wakes during that second finds the names
    // equal and stops. The old name was saved above for StopMusic.
    if (SoundScript::isMusic)
        CurrentMusic = NextMusic;
    co_await eng::wait(kFadeSeconds);
    if (AudioManager* m = Musics.get())
        m->StopMusic(previous);
    if (SoundScript::isMusic) {
        startRoutine(FadeMixerGroup::StartFade(scene(), "MusicVolume", kFadeSeconds, kUp));
        if (AudioManager* m = Musics.get())
            m->PlayMusic(CurrentMusic);
    }
}

void LevelManager::Dead()
{
    ++deaths;
    ending = true;
    startRoutine(DeadScreen());
}

eng::Routine LevelManager::DeadScreen()
{
    if (AudioManager* m = Musics.get())
        m->StopMusic("Boss");
    co_await eng::wait(1.0);
    fadeToBlack();
    co_await eng::wait(1.5);
    // The boss goes and the death screen comes 2.5 s after the death, 1.5 s after the fade was
    // triggered.
    setActive(CatHero, false);
    if (AudioManager* m = Musics.get()) {
        m->Stop("CatCharge");
        m->Stop("Charge");
        m->PlayMusic("Dead");
    }
    setActive(DeadStats, true);
}

void LevelManager::LevelCompleted()
{
    ++completions;
    ending = true;
    startRoutine(StatsScreen());
    if (get(prefs(), keys::Saved) == 0)
        earnAchievement(scene(), kNoSavesAchievement, Achievement.get());
    if (AudioManager* m = Musics.get())
        m->StopMusic("Taker");
}

eng::Routine LevelManager::StatsScreen()
{
    co_await eng::wait(7.0);
    fadeToBlack();
    co_await eng::wait(1.5);
    setActive(FinalStats, true);
    if (AudioManager* m = Musics.get())
        m->PlayMusic("Level1");
}

void LevelManager::ResetAfterDeath()
{
    ending = true;
    startRoutine(StartResetScene());
}

eng::Routine LevelManager::StartResetScene()
{
    if (eng::Object* screen = DeadStats.get())
        if (eng::Animator* anim = screen->getComponentInChildren<eng::Animator>(true))
            anim->setTrigger("Start");
    // A static outlives the scene, so it is cleared by hand on each path that reloads the world.
    Movement::UnsavePlatform = false;
    writeDeathRespawn(prefs());
    // The clock is looked up on this same object; without one, the reset simply goes on.
    if (TimerCountdown* clock = object().getComponent<TimerCountdown>())
        clock->UpdateTimers();
    co_await eng::wait(3.0);
    loadWorld();
}

void LevelManager::ResetAndBackToBeginning()
{
    Movement::UnsavePlatform = false;
    writeResetAndBackToBeginning(prefs());
    loadWorld();
}

void LevelManager::ResetTimer()
{
    startRoutine(ReloadAfter(writeResetTimer));
}

void LevelManager::DeleteAllProgress()
{
    startRoutine(ReloadAfter(writeDeleteAllProgress));
}

void LevelManager::Reload()
{
    startRoutine(ReloadAfter(writeReload));
}

eng::Routine LevelManager::ReloadAfter(void (*bundle)(eng::ProgressStore&))
{
    // The bundles that end in a reload write the reload's own keys last; the fade starts first.
    ending = true;
    fadeToBlack();
    bundle(prefs());
    co_await eng::wait(1.0);
    Movement::UnsavePlatform = false;
    loadWorld();
}

void LevelManager::ButtonSound()
{
    if (AudioManager* m = Musics.get())
        m->Play("ButtonSound");
}

void LevelManager::fadeToBlack()
{
    if (eng::Animator* anim = ScreenAnim.get())
        anim->setTrigger("FadeIn");
}

void LevelManager::loadWorld()
{
    // Without a scene manager service nothing is loaded and the current scene goes on.
    if (eng::SceneManager* scenes = scene().service<eng::SceneManager>())
        scenes->loadScene(kWorldScene);
}

} // namespace game
