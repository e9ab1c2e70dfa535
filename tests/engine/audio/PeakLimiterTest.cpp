// The master output's peak limiter: quiet mixes pass untouched, loud peaks stay at the threshold,
// and the gain comes back after a peak.
#include "engine/audio/detail/PeakLimiter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::detail::PeakLimiter;

TEST(PeakLimiter, QuietSamplesPassUntouched)
{
    PeakLimiter limiter(1000);
    std::vector<float> s = {0.0f, 0.5f, -0.89f, 0.3f};
    const std::vector<float> before = s;
    limiter.process(s.data(), int(s.size()));
    EXPECT_EQ(s, before);
}

TEST(PeakLimiter, LoudPeaksStayAtTheThresholdAndTheGainComesBack)
{
    PeakLimiter limiter(1000, 0.891f, 0.01f); // 10 samples of release
    std::vector<float> s(200, 0.5f);
    s[10] = 1.6f;
    s[11] = -1.2f;
    limiter.process(s.data(), int(s.size()));
    for (float v : s)
        EXPECT_LE(std::fabs(v), 0.8911f);
    EXPECT_NEAR(s[10], 0.891f, 1e-5);
    EXPECT_LT(s[12], 0.5f) << "the gain recovers gradually";
    EXPECT_NEAR(s[199], 0.5f, 1e-3) << "and is back at 1 after the release";
}

} // namespace
