/*
 * Writes fixed groups of progress keys straight into the store it is given. Two of the resets
 * finish with writeReload, so its flags and start position overrule what they wrote or deleted
 * before. The bundles differ in what they leave alone: writeReload, for instance, touches neither
 * clock nor crystals.
 */
#include "game/world/RunBundles.h"

#include "game/run/RunRecord.h"
#include "game/world/ProgressKeys.h"

namespace game {
namespace {

// Both orders leave the same four values; lastFirst only picks which pair is written first.
void writeStartPosition(eng::ProgressStore& s, bool lastFirst)
{
    if (lastFirst) {
        set(s, keys::LastX, kStartX);
        set(s, keys::LastY, kStartY);
        set(s, keys::posX, kStartX);
        set(s, keys::posY, kStartY);
    } else {
        set(s, keys::posX, kStartX);
        set(s, keys::posY, kStartY);
        set(s, keys::LastX, kStartX);
        set(s, keys::LastY, kStartY);
    }
}

} // namespace

void writeNewGame(eng::ProgressStore& s)
{
    // Everything to be kept must be read before deleteAll. The records are written back even if
    // absent, as 0, while a sound key that was absent stays absent.
    float recordMin = get(s, keys::RecordMin);
    float recordSec = get(s, keys::RecordSec);
    // The player's sound and music switches are settings, not progress: a new run keeps them.
    const bool hasOffSound = s.hasKey(keys::OffSound.name), hasOffMusic = s.hasKey(keys::OffMusic.name);
    const int offSound = get(s, keys::OffSound), offMusic = get(s, keys::OffMusic);
    const BestRun bestRun = readBestRun(s); // the best splits go with the best time
    s.deleteAll();
    writeBestRun(s, bestRun);
    set(s, keys::RecordMin, recordMin);
    set(s, keys::RecordSec, recordSec);
    if (hasOffSound)
        set(s, keys::OffSound, offSound);
    if (hasOffMusic)
        set(s, keys::OffMusic, offMusic);
    set(s, keys::DisConBut, 1);
    set(s, keys::Saved, 0);
    writeStartPosition(s, true);
}

void writeResetAndBackToBeginning(eng::ProgressStore& s)
{
    writeStartPosition(s, false);
    for (IntKey k : keys::Crystal)
        set(s, k, 0);
    set(s, keys::TimerSeconds, 0.0f);
    set(s, keys::TimerMinutes, 0.0f);
    set(s, keys::Fail, 0);
    set(s, keys::Saved, 0);
}

void writeResetTimer(eng::ProgressStore& s)
{
    set(s, keys::TimerSeconds, 0.0f);
    set(s, keys::TimerMinutes, 0.0f);
    set(s, keys::Panic, 0);
    set(s, keys::Fail, 0);
    writeReload(s);
}

void writeDeleteAllProgress(eng::ProgressStore& s)
{
    s.deleteAll();
    writeReload(s);
}

void writeReload(eng::ProgressStore& s)
{
    set(s, keys::DisConBut, 1);
    writeStartPosition(s, false);
    set(s, keys::Panic, 0);
    set(s, keys::TutorComplete, 1);
}

// The saved pair posX/posY is untouched. With a save at y -5.32, SavePoint's start compares it
// with 526 and picks this respawn point.
void writeDeathRespawn(eng::ProgressStore& s)
{
    set(s, keys::LastX, kRespawnX);
    set(s, keys::LastY, kRespawnY);
}

} // namespace game
