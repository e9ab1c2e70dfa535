/*
 * Works out envelope and sweep levels from the time alone; nothing is remembered between calls, so
 * times may be asked for in any order. While the gate is open gateLevel supplies the level, and
 * afterwards the level at the gate's end is scaled down by fall.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Falls from 1 to 0 as `progress` goes from 0 to 1, bent by `curve`.
double fall(double progress, double curve)
{
    // A curve above 1 drops faster at first: halfway with curve 2 leaves 0.25.
    const double rest = 1.0 - std::clamp(progress, 0.0, 1.0);
    return curve == 1.0 ? rest : std::pow(rest, curve);
}

// Attack, decay and sustain only: the level while the gate is open.
double gateLevel(const EnvelopeDef& envelope, double time)
{
    // With no attack this is false from time 0 on, which also avoids dividing by zero.
    if (time < envelope.attack) {
        return time / envelope.attack;
    }
    const double intoDecay = time - envelope.attack;
    if (intoDecay < envelope.decay) {
        return envelope.sustain + (1.0 - envelope.sustain) * fall(intoDecay / envelope.decay, envelope.curve);
    }
    return envelope.sustain;
}

} // namespace

double envelopeLevel(const EnvelopeDef& envelope, double gate, double time)
{
    if (time < 0.0) {
        return 0.0;
    }
    if (time < gate) {
        return gateLevel(envelope, time);
    }
    if (envelope.release <= 0.0) {
        return 0.0;
    }
    // Release starts from the level actually reached, so closing the gate early causes no jump:
    // with an attack of 0.1 and a gate of 0.05 it falls from 0.5.
    return gateLevel(envelope, gate) * fall((time - gate) / envelope.release, envelope.curve);
}

double sweepValue(const Sweep& sweep, double voiceSeconds, double time)
{
    if (sweep.isConstant()) {
        return sweep.from;
    }
    const double duration = sweep.time.value_or(voiceSeconds);
    const double progress = duration > 0.0 ? std::clamp(time / duration, 0.0, 1.0) : 1.0;
    // Equal times give equal ratios: from 200 to 800, halfway is 400.
    return sweep.from * std::pow(sweep.to / sweep.from, progress);
}

} // namespace synth
