#pragma once
// Per-voice filters, one sample at a time. Cutoffs are in Hz and may change every sample (sweeps).
namespace synth {

// One-pole (6 dB per octave) low-pass; its high-pass is the input minus the low-pass.
class OnePole {
public:
    double lowPass(double input, double cutoff);
    double highPass(double input, double cutoff) { return input - lowPass(input, cutoff); }

private:
    double coefficientFor(double cutoff);

    double state_ = 0.0;
    double cutoff_ = -1.0;
    double coefficient_ = 0.0;
};

// Resonant band-pass (topology-preserving state-variable filter), scaled to unit gain at its centre.
class BandPass {
public:
    double process(double input, double centre, double q);

private:
    double low_ = 0.0;
    double band_ = 0.0;
    double centre_ = -1.0;
    double q_ = -1.0;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double damping_ = 1.0;
};

} // namespace synth
