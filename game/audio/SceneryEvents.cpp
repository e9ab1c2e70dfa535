/*
 * Turns calls from scenery clips into plays by name on a sound catalogue. While the catalogue
 * reference is empty, a call plays nothing.
 */
#include "game/audio/SceneryEvents.h"

#include "engine/core/Scene.h"
#include "game/audio/SoundCatalogue.h"

namespace game {
namespace {

void play(const eng::Ref<AudioManager>& catalogue, const std::string& name)
{
    if (AudioManager* a = catalogue.get())
        a->Play(name);
}

} // namespace

void FlexSound::onStart()
{
    // A catalogue set in the scene wins; the search runs only for an empty reference.
    if (!audio)
        audio = scene().findObjectOfType<AudioManager>();
}

void FlexSound::PlayFlex1()
{
    play(audio, Sound1);
}

void ChainsMoveSound::ChainsDown()
{
    play(Sounds, "ChainsDown");
}

void ChainsMoveSound::ChainsUp()
{
    play(Sounds, "ChainsUp");
}

void EventForTree::SoundBreakTheTree()
{
    play(Sounds, "BrokeTree");
}

} // namespace game
