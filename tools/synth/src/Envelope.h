#pragma once
// Envelope and sweep curves as functions of time since the voice started, in seconds.
#include "Recipe.h"

namespace synth {

// The envelope's level at `time` for a gate open `gate` seconds; 0 once the release has ended.
double envelopeLevel(const EnvelopeDef& envelope, double gate, double time);
// The sweep's value at `time`; a sweep without its own time runs over `voiceSeconds`.
double sweepValue(const Sweep& sweep, double voiceSeconds, double time);

} // namespace synth
