// The browser build's stand-ins for floating-point to_chars/from_chars, checked here against the
// desktop's standard library: the same text for every value, the same reading of every text.
#include "engine/platform/web/FloatChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

template <class T> std::string standardText(T v)
{
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
template <class T> std::string compatText(T v)
{
    char buf[64];
    auto r = eng::webcompat::toChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(FloatChars, WritesTheStandardsShortestText)
{
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.5f,
                           100.0f,
                           1200.0f,
                           123456.0f,
                           1e6f,
                           1e20f,
                           1.5e-5f,
                           0.00015f,
                           0.0001f,
                           3.14159265f,
                           -272.5f,
                           5.05f,
                           1e-45f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float v : cases)
        EXPECT_EQ(compatText(v), standardText(v)) << standardText(v);
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, 2.5e-300, 123456789.125, 0.3f};
    for (double v : doubles)
        EXPECT_EQ(compatText(v), standardText(v)) << standardText(v);
    // Random bit patterns: every finite float.
    std::mt19937 rng(41);
    for (int i = 0; i < 20000; ++i) {
        uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) {
            ASSERT_EQ(compatText(v), standardText(v)) << bits;
        }
    }
}

TEST(FloatChars, ReadsAsTheStandardDoes)
{
    struct Case {
        const char* text;
        std::errc ec;
        size_t used; // characters read
        float value;
    };
    const Case cases[] = {
        {"1.5", std::errc(), 3, 1.5f},
        {"-272.5", std::errc(), 6, -272.5f},
        {"1e3x", std::errc(), 3, 1000.0f},
        {"0x10", std::errc(), 1, 0.0f}, // the zero before the x, no hexadecimal
        {"-0x10", std::errc(), 2, -0.0f},
        {"+1", std::errc::invalid_argument, 0, 0.0f},
        {" 1", std::errc::invalid_argument, 0, 0.0f},
        {"", std::errc::invalid_argument, 0, 0.0f},
        {"abc", std::errc::invalid_argument, 0, 0.0f},
        {"inf", std::errc(), 3, std::numeric_limits<float>::infinity()},
        {"1e99", std::errc::result_out_of_range, 4, 0.0f},
    };
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        float want = 7.0f, got = 7.0f;
        auto s = std::from_chars(c.text, end, want);
        auto r = eng::webcompat::fromChars(c.text, end, got);
        EXPECT_EQ(r.ec, s.ec) << c.text;
        EXPECT_EQ(r.ec, c.ec) << c.text;
        EXPECT_EQ(r.ptr - c.text, s.ptr - c.text) << c.text;
        EXPECT_EQ(size_t(r.ptr - c.text), c.used) << c.text;
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.text; // untouched on an error
        if (c.ec == std::errc()) {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
    // Every shortest text reads back as its value.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        std::string t = compatText(v);
        float back = 0;
        auto r = eng::webcompat::fromChars(t.data(), t.data() + t.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << t;
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << t;
    }
}

} // namespace
