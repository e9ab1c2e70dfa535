// Steady play must not touch the heap: frames that render and record the mix, refill streams, apply
// a fade's changing gains and restart sources.
#include "AudioWorld.h"
#include "Signal.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

// Runs a looping streamed tune, a streamed ogg, a short restarted beep and a running fade in one
// engine, then counts heap allocations over 200 frames. Setup and ten warm-up frames come before
// the counter starts.
TEST(AudioAllocation, SteadyPlayAllocatesNothing)
{
    test::AudioFolder folder;
    const auto tuneFile = folder / "tune.wav";
    test::WavLayout layout;
    layout.data =
        test::pcm16Bytes(test::makeSine(220, 0.3f, eng::SoundClip::kStreamLongerThan + 1)->samples());
    test::writeBytes(tuneFile, test::wavBytes(layout));

    test::AudioWorld w;
    std::string error;
    auto ogg = eng::SoundClip::load(EMBERLEAP_SOURCE_DIR "/tests/engine/audio/data/tone440.ogg", error, 0);
    ASSERT_TRUE(ogg) << error;
    w.put("test/ogg-stream", ogg);
    w.put("test/beep.wav", test::makeSine(880, 0.2f, 0.05));
    w.load(R"({"version":1,"objects":[{"name":"A","components":[
        {"type":"SoundSource","clip":")" +
           tuneFile.string() + R"(","loop":true,"output":"music"},
        {"type":"SoundSource","clip":"test/ogg-stream","loop":true,"output":"effects"},
        {"type":"SoundSource","clip":"test/beep.wav","output":"effects"},
        {"type":"MixerFade","parameter":"MusicVolume","from":0,"to":-30,"duration":10}]}]})");
    std::vector<eng::SoundSource*> sources;
    w.scene().findPath("/A")->getComponents(sources);
    ASSERT_EQ(sources.size(), 3u);
    eng::SoundSource* beep = sources[2];
    w.step(10);
    // The world's tap appends each rendered block to a growing vector, whose reallocations would
    // be counted, so it is replaced by an empty one first.
    w.audio()->setTap({});

    test::AllocationScope heap;
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0)
            beep->play();
        // 67 frames of 1/60 s and 133 of 0.02 s add up to about 3.78 s, above the three seconds
        // checked below and well inside the 10 s fade.
        w.step(1, i % 3 ? 0.02f : 1.0f / 60);
    }
    EXPECT_EQ(heap.count(), 0);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying());
    EXPECT_GT(w.audio()->renderedFrames(), 44100 * 3);
}

} // namespace
