#pragma once
// An area's caption: when the hero first walks into the trigger zone in a scene load, the area's
// name slides in on screen (trigger "NewLevel" on the caption's animator) and, half a second of
// game time later, the "LevelName" sound plays. The name is the Russian one on a Russian device,
// the English one on any other (never an empty or stale caption).
#include "engine/core/Describe.h"

#include <string>

namespace eng {
class Animator;
class Text;
} // namespace eng

namespace game {

class AudioManager;

class LevelNameScript : public eng::Component {
    EMBER_COMPONENT(LevelNameScript)
public:
    static constexpr float kSoundDelay = 0.5f; // seconds of game time

    eng::Ref<eng::Object> TextCont;   // the caption's container, with its animator
    eng::Ref<eng::Animator> textanim; // taken from TextCont before the first frame
    eng::Ref<eng::Text> text;         // the caption's text field
    std::string RuLevelName;
    std::string LevelName;
    eng::Ref<AudioManager> sound;

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<LevelNameScript>& t);

private:
    eng::Routine PlaySoundLater();

    bool TriggeredBefore = false;
};

} // namespace game
