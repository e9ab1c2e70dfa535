/*
 * Reads checked values out of parsed JSON. The readers share one contract: true on success, false
 * with a short phrase in `err` otherwise, and an absent optional key counts as success.
 * requireString() builds on readString() by refusing missing and empty text, and messages show the
 * offending value through describe().
 */
#include "engine/anim/detail/JsonRead.h"

#include "engine/core/Codec.h"

#include <algorithm>
#include <cstdio>

namespace eng::animdata {

namespace {
constexpr int kVersion = 1;
}

std::string describe(const Json& j)
{
    return detail::describeJson(j);
}

std::string describeNumber(float v)
{
    char buf[32];
    // %g keeps six significant digits, so 0.1f prints as 0.1 despite its inexact binary value.
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

bool checkKeys(const Json& obj, std::initializer_list<std::string_view> allowed, std::string& err)
{
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            // Stops at the first unknown key, so one is reported at a time.
            err = "unknown field \"" + it.key() + "\"";
            return false;
        }
    return true;
}

bool readNumber(const Json& obj, const char* key, float& out, std::string& err)
{
    auto it = obj.find(key);
    if (it == obj.end())
        return true;
    // Whole numbers pass too, so 1 reads as 1.0f; a JSON null is present but not a number, and
    // fails.
    if (!it->is_number()) {
        err = std::string(key) + ": expected a number, got " + describe(*it);
        return false;
    }
    out = it->get<float>();
    return true;
}

bool readBool(const Json& obj, const char* key, bool& out, std::string& err)
{
    auto it = obj.find(key);
    if (it == obj.end())
        return true;
    if (!it->is_boolean()) {
        err = std::string(key) + ": expected true or false, got " + describe(*it);
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool readString(const Json& obj, const char* key, std::string& out, std::string& err)
{
    auto it = obj.find(key);
    if (it == obj.end())
        return true;
    if (!it->is_string()) {
        err = std::string(key) + ": expected a string, got " + describe(*it);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool requireString(const Json& obj, const char* key, std::string& out, std::string& err)
{
    // Tested first because readString() accepts an absent key.
    if (!obj.contains(key)) {
        err = std::string(key) + ": missing";
        return false;
    }
    if (!readString(obj, key, out, err))
        return false;
    if (out.empty()) {
        err = std::string(key) + ": expected a name, got \"\"";
        return false;
    }
    return true;
}

bool checkVersion(const Json& doc, std::string& err)
{
    auto it = doc.find("version");
    if (it == doc.end()) {
        err = "version: missing (expected 1)";
        return false;
    }
    // The integer test runs first, so 1.0 or "1" is refused before get<int>() is tried.
    if (!it->is_number_integer() || it->get<int>() != kVersion) {
        err = "version: this build reads version 1, got " + describe(*it);
        return false;
    }
    return true;
}

} // namespace eng::animdata
