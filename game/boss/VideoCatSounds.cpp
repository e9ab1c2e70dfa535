/*
 * Plays the wake-up scene's sounds through one AudioManager reference. CVExplodion and SVStickFly
 * each start a sound and a coroutine, which after its wait stops that sound and plays the closing
 * one. The explosion also carries the change of music.
 */
#include "game/boss/VideoCatSounds.h"

#include "game/boss/BossHelpers.h"

namespace game {

void VideoCatSounds::describe(eng::TypeBuilder<VideoCatSounds>& t)
{
    t.field("sound", &VideoCatSounds::sound).field("BrickParticle", &VideoCatSounds::BrickParticle);
    t.method("CVJump", &VideoCatSounds::CVJump).method("CVGlassBroke", &VideoCatSounds::CVGlassBroke);
    t.method("CVExplodion", &VideoCatSounds::CVExplodion).method("SVStickFly", &VideoCatSounds::SVStickFly);
    t.method("ExplodionEnd", &VideoCatSounds::ExplodionEnd)
        .method("StickFlyEnd", &VideoCatSounds::StickFlyEnd);
}

void VideoCatSounds::CVJump()
{
    play(sound, "CVJump");
}

void VideoCatSounds::CVGlassBroke()
{
    play(sound, "CVGlassBroke");
}

void VideoCatSounds::CVExplodion()
{
    setActive(BrickParticle, true);
    play(sound, "CVExplodion");
    // The zone tracks are stopped by name, so the code need not know which one is playing; a new
    // zone track needs its name here to be stopped as well.
    if (AudioManager* s = sound.get())
        for (const char* zone : {"Level2", "Level3", "Level4", "Level5", "Level6", "Taker"})
            s->StopMusic(zone);
    startRoutine(ExplodionEnd());
}

// Bricks and explosion sound last through the wait, and the boss music is requested only after
// both have been ended.
eng::Routine VideoCatSounds::ExplodionEnd()
{
    co_await eng::wait(kMusicDelay);
    setActive(BrickParticle, false);
    stop(sound, "CVExplodion");
    play(sound, "CVExplodionEnd");
    if (AudioManager* s = sound.get())
        s->PlayMusic("Boss");
}

void VideoCatSounds::SVStickFly()
{
    play(sound, "CVStickFly");
    startRoutine(StickFlyEnd());
}

eng::Routine VideoCatSounds::StickFlyEnd()
{
    co_await eng::wait(kStickFlight);
    stop(sound, "CVStickFly");
    play(sound, "CVStickFlyEnd");
}

} // namespace game
