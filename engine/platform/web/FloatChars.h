#pragma once
// Floating-point text in the shortest form that reads back as the same value, and its reading, as
// std::to_chars and std::from_chars (chars_format::general) do: for the browser toolchain, whose
// libc++ has only their integer forms (compat/charconv puts these under the standard names there).
// from_chars: no leading whitespace or '+', no hexadecimal, the value untouched on an error.
// to_chars: fixed or scientific, whichever is shorter (fixed on a tie).
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace eng::webcompat {

template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& value)
{
    char buf[128];
    std::size_t n = std::size_t(last - first);
    if (n >= sizeof buf) // a number is far shorter; the rest is what follows it
        n = sizeof buf - 1;
    if (n == 0 || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' ||
        *first == '\f' || *first == '\v')
        return {first, std::errc::invalid_argument};
    std::memcpy(buf, first, n);
    buf[n] = '\0';
    // strtod reads "0x..." as hexadecimal, the general format as the zero before the x.
    const char* digits = buf[0] == '-' ? buf + 1 : buf;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        buf[digits + 1 - buf] = '\0';
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (std::is_same_v<T, float>)
        v = std::strtof(buf, &end);
    else
        v = std::strtod(buf, &end);
    if (end == buf)
        return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - buf);
    // A subnormal result is a value (strtod still says ERANGE); zero or infinity from a text that is
    // neither is out of range.
    if (errno == ERANGE && (v == 0 || v - v != 0))
        return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
}

template <class T> std::to_chars_result toChars(char* first, char* last, T value)
{
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char sci[64];
    char fixed[400];
    int p = 1;
    for (; p < kMaxDigits; ++p) {
        std::snprintf(sci, sizeof sci, "%.*e", p - 1, double(value));
        T back;
        if constexpr (std::is_same_v<T, float>)
            back = std::strtof(sci, nullptr);
        else
            back = std::strtod(sci, nullptr);
        if (back == value)
            break;
    }
    int n = std::snprintf(sci, sizeof sci, "%.*e", p - 1, double(value));
    const char* e = std::strchr(sci, 'e');
    const char* text = sci;
    if (e) { // a finite value: its fixed form, with as many decimals as digits after the point
        const int exp10 = std::atoi(e + 1);
        const int decimals = p - 1 - exp10 > 0 ? p - 1 - exp10 : 0;
        const int fn = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, double(value));
        if (fn > 0 && fn < int(sizeof fixed) && fn <= n) {
            text = fixed;
            n = fn;
        }
    }
    if (n > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, std::size_t(n));
    return {first + n, std::errc()};
}

} // namespace eng::webcompat
