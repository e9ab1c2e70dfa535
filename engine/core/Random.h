#pragma once
// The one seedable random generator. Whole-number ranges exclude the upper bound; float ranges include both.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    // A whole number in [lo, hi); lo when hi <= lo.
    int range(int lo, int hi)
    {
        if (hi <= lo)
            return lo;
        return lo + int(gen_() % uint64_t(int64_t(hi) - lo));
    }
    // A float in [lo, hi], both ends included.
    float range(float lo, float hi)
    {
        if (hi <= lo)
            return lo;
        double u = double(gen_()) / double(std::mt19937_64::max()); // [0, 1] inclusive
        return float(lo + (hi - lo) * u);
    }
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

} // namespace eng
