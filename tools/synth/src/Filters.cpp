/*
 * Filters a signal one sample per call. Both filters carry state from one call to the next, so
 * each signal needs its own object and its samples in order. Coefficients are recomputed only when
 * a parameter changes, which spares the exp and tan calls while it holds still.
 */
#include "Filters.h"

#include "Recipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

double OnePole::coefficientFor(double cutoff)
{
    if (cutoff != cutoff_) {
        cutoff_ = cutoff;
        coefficient_ = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / kSampleRate);
    }
    return coefficient_;
}

double OnePole::lowPass(double input, double cutoff)
{
    state_ += coefficientFor(cutoff) * (input - state_);
    return state_;
}

double BandPass::process(double input, double centre, double q)
{
    if (centre != centre_ || q != q_) {
        centre_ = centre;
        q_ = q;
        // Kept below Nyquist, where the prewarped gain would run away.
        const double g = std::tan(std::numbers::pi * std::min(centre, 0.45 * kSampleRate) / kSampleRate);
        damping_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + damping_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    const double v3 = input - low_;
    const double v1 = a1_ * band_ + a2_ * v3;
    // v1 and v2 must both be taken from the old state before band_ and low_ are updated.
    const double v2 = low_ + a2_ * band_ + a3_ * v3;
    band_ = 2.0 * v1 - band_;
    low_ = 2.0 * v2 - low_;
    // Scaling by 1/q keeps the gain at the centre frequency at 1 for any q.
    return damping_ * v1;
}

} // namespace synth
