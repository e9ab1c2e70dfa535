#pragma once
// A small world for the story's tests: the sound catalogue with the letter sound, a hero, the
// floating speech and the portrait panel from their prefabs, and the dialogue manager wired to them.
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/Movement.h"
#include "game/story/DialogueManager.h"
#include "support/TestWorld.h"

#include <functional>
#include <string>

namespace story {

// `extraObjects`: more scene objects, a comma-led JSON list fragment (",{...},{...}").
inline std::string storyScene(const std::string& extraObjects = "", bool withSounds = true)
{
    return std::string(R"({"version":1,"objects":[
      {"name":"Audio","components":[{"type":"AudioManager","sounds":[
        {"name":"WordSound","clip":"sounds/WordSound.wav","volumeVariance":0,"pitchVariance":0}]}]},
      {"name":"Player","tag":"Player","layer":"Player","position":[-20,0],"components":[
        {"type":"Body2D","bodyType":"dynamic","gravityScale":0,"freezeRotation":true},
        {"type":"BoxCollider","size":[0.8,1.2],"offset":[0,0.6]},
        {"type":"Movement"}]},
      {"name":"Anchor","position":[3,4]},
      {"name":"Main Camera","tag":"MainCamera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":7.15}]},
      {"name":"Canvas","tag":"Canvas","components":[{"type":"Canvas"}],
       "children":[{"prefab":"prefabs/dialogue_panel.json"}]},
      {"prefab":"prefabs/speech.json"},
      {"name":"DialogueManager","components":[{"type":"DialogueManager",
        "dialogueText":"/Speech/Text:Text","proDialogueText":"/Canvas/DialoguePanel/Text:Text",
        "titleName":"/Canvas/DialoguePanel/Title:Text","anim":"/Speech/Text:Animator",
        "proAnim":"/Canvas/DialoguePanel:Animator")") +
           (withSounds ? R"(,"Sounds":"/Audio")" : "") + "}]}" + extraObjects + "]}";
}

class Story {
public:
    // `beforeLoad` runs before the scene is built (keys already in the store).
    explicit Story(const std::string& extraObjects = "", bool withSounds = true,
                   const std::function<void(test::TestWorld&)>& beforeLoad = {})
    {
        if (beforeLoad)
            beforeLoad(w);
        w.load(storyScene(extraObjects, withSounds));
        manager = w.find("/DialogueManager")->getComponent<game::DialogueManager>();
        hero = w.find("/Player")->getComponent<game::Movement>();
        speech = w.find("/Speech/Text")->getComponent<eng::Text>();
        panelText = w.find("/Canvas/DialoguePanel/Text")->getComponent<eng::Text>();
        if (auto* audio = w.find("/Audio")->getComponent<game::AudioManager>();
            audio && !audio->sounds.empty())
            wordSound = audio->sounds[0].source.get();
        w.step(1);
    }

    void setLanguage(const char* code) { w.engine().platform().setLanguage(code); }

    // Steps frames of 0.02 s, counting the letter sounds started in them (a letter takes three
    // frames at this step, so at most one starts per frame).
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            w.step(1);
            if (wordSound && wordSound->isPlaying()) {
                ++sounds;
                wordSound->stop();
            }
        }
    }
    // Steps until `done` holds, at most `limit` frames; false if it never did.
    template <class F> bool stepUntil(F done, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            step();
        }
        return done();
    }
    eng::Animator* animator(const char* path) { return w.find(path)->getComponent<eng::Animator>(); }
    void holdJump(bool held) { w.key(eng::Input::Key::Jump, held); }

    test::TestWorld w;
    game::DialogueManager* manager = nullptr;
    game::Movement* hero = nullptr;
    eng::Text* speech = nullptr;
    eng::Text* panelText = nullptr;
    eng::SoundSource* wordSound = nullptr;
    int sounds = 0;
};

inline game::Dialogue plain(eng::Object* at, std::vector<std::string> eng, std::vector<std::string> rus = {})
{
    game::Dialogue d;
    d.TextPosition = at;
    d.sentencesEng = std::move(eng);
    d.sentencesRus = std::move(rus);
    return d;
}

inline game::ProDialogue portrait(std::vector<game::Text> lines)
{
    game::ProDialogue d;
    d.RuName = "Дедушка";
    d.EngName = "Grandpa";
    d.text = std::move(lines);
    return d;
}

} // namespace story
