#pragma once
// Plays a clip through a mixer group. Each component holds one voice of the scene's AudioSystem
// (one OpenAL source), made when the component is created and released when it is destroyed;
// playing reuses it, so a source never overlaps itself: play() restarts it from the beginning.
// Heard gain = volume × the gains of its output group and all the group's parents.
// Every field may be set before the component is created; it is applied then.
// A source plays only while it is enabled and its object active: disabling stops it, and play()
// on a disabled source does nothing. With no output group it plays through the mixer's root group.
//
// Data: { "type": "SoundSource", "clip": "sounds/Jump.wav", "volume": 0.8, "pitch": 1, "loop": false,
//         "output": "effects", "playOnEnable": false }
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Describe.h"

namespace eng {

class AudioSystem;

class SoundSource : public Component {
    EMBER_COMPONENT(SoundSource)
public:
    const Asset<SoundClip>& clip() const { return clip_; }
    // Stops the source when it changes.
    void setClip(Asset<SoundClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume); // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch); // playback speed, 1 = unchanged; at least 0.01
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    const Asset<MixerGroup>& output() const { return output_; }
    void setOutput(Asset<MixerGroup> output);
    // Starts playing each time the component is enabled (true by default).
    bool playOnEnable = true;

    // From the clip's beginning, also when it is already playing.
    void play();
    void stop();
    bool isPlaying() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<SoundSource>& t);

private:
    Asset<SoundClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    Asset<MixerGroup> output_;
    AudioSystem* audio_ = nullptr;
    int voice_ = -1;
};

} // namespace eng
