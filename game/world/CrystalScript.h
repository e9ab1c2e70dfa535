#pragma once
// One of the six collectable crystals. Taken once: its key in the progress store remembers it, so a
// taken crystal stays gone after every reload, and the on-screen tally counts it.
#include "engine/core/Describe.h"
#include "game/audio/SoundCatalogue.h"

#include <string>

namespace game {

class CrystalScript : public eng::Component {
    EMBER_COMPONENT(CrystalScript)
public:
    std::string CrystalID;        // the crystal's key, "Crystal_1" to "Crystal_6"
    eng::Ref<AudioManager> sound; // the game's named sounds
    eng::Ref<eng::Object> burst;  // optional: the pick-up burst, shown where the crystal was

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<CrystalScript>& t)
    {
        t.field("CrystalID", &CrystalScript::CrystalID).field("sound", &CrystalScript::sound);
        t.field("burst", &CrystalScript::burst);
    }
};

} // namespace game
