#pragma once
// Renders one voice sounding once: oscillator, pitch motion, filters, envelope and echoes.
#include "Recipe.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace synth {

struct VoiceNote {
    double gate = 0.0;                   // seconds the gate stays open (the voice's length wins)
    std::optional<double> noteFrequency; // a tune's note; unset: the voice's own frequency
    double gain = 1.0;                   // multiplies the voice's volume
    std::uint64_t seed = 0;              // mixed with the voice's seed for its noise
};

// Samples from the voice's start (its `start` offset is the caller's) until its release and last echo
// have ended, so the result always ends at silence. A note's pitch moves the voice's own frequency
// sweep to start at the note, keeping its shape; a voice without a frequency plays the note as is.
std::vector<float> renderVoice(const VoiceDef& voice, const VoiceNote& note);

// Seconds from the voice's start until it falls silent, echoes included.
double voiceSeconds(const VoiceDef& voice, double gate);

} // namespace synth
