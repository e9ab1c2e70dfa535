#pragma once
// A headless engine whose mix is rendered through the loopback device into a WAV file in a temporary
// folder, with every rendered sample also kept in memory for measuring. `silent` makes it muted.
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

class AudioFolder {
public:
    AudioFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberleap-audio-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            path_ = made;
        else
            ADD_FAILURE() << "cannot make a temporary folder";
    }
    ~AudioFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    AudioFolder(const AudioFolder&) = delete;
    AudioFolder& operator=(const AudioFolder&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct AudioWorldOptions {
    bool silent = false;
    std::string audioOut; // empty: a file in the temporary folder
};

class AudioWorld {
public:
    explicit AudioWorld(AudioWorldOptions options = {}) : engine_(makeConfig(options, folder_))
    {
        std::string error;
        EXPECT_TRUE(engine_.init({}, error)) << error;
        if (auto* a = audio())
            a->setTap([this](const float* s, int n) { samples.insert(samples.end(), s, s + n); });
    }

    eng::Engine& engine() { return engine_; }
    eng::Scene& scene() { return engine_.scene(); }
    eng::AudioSystem* audio() { return engine_.scene().system<eng::AudioSystem>(); }
    const std::filesystem::path& mixFile() const { return mixFile_; }
    int rate() { return audio() ? audio()->sampleRate() : 0; }

    // A clip made in code, reachable in data under `path`.
    void put(const std::string& path, std::shared_ptr<eng::SoundClip> clip)
    {
        engine_.assets().put<eng::SoundClip>(path, std::move(clip));
    }
    bool load(const std::string& jsonText)
    {
        std::string error;
        bool ok = eng::loadSceneObjects(scene(), nlohmann::json::parse(jsonText), "<test>", error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // A source on a new object, fields given as in scene data.
    eng::SoundSource* source(const std::string& name, const std::string& fieldsJson)
    {
        if (!load(R"({"version":1,"objects":[{"name":")" + name +
                  R"(","components":[{"type":"SoundSource",)" + fieldsJson + "}]}]}"))
            return nullptr;
        return scene().findPath("/" + name)->getComponent<eng::SoundSource>();
    }
    void step(int frames = 1, float dt = 0.02f)
    {
        for (int i = 0; i < frames; ++i) {
            engine_.frame(dt);
            engine_.input().beginFrame();
        }
    }
    // Samples rendered between two sample indices as seconds.
    size_t at(double seconds) { return size_t(std::llround(seconds * rate())); }

    std::vector<float> samples; // every rendered sample, mono, at rate()

private:
    static eng::EngineConfig makeConfig(const AudioWorldOptions& o, const AudioFolder& folder)
    {
        eng::EngineConfig c;
        c.assetDir = EMBERLEAP_ASSET_DIR;
        c.headless = true;
        c.language = "en";
        c.mute = o.silent;
        if (!o.silent)
            c.audioOut = o.audioOut.empty() ? (folder / "mix.wav").string() : o.audioOut;
        return c;
    }

    AudioFolder folder_;
    std::filesystem::path mixFile_ = folder_ / "mix.wav";
    eng::Engine engine_;
};

} // namespace test
