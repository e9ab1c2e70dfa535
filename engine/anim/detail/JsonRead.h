#pragma once
// Strict readers for the animation asset files: every value is checked and every failure is one
// short phrase ("speed: expected a number, got \"fast\"") that the caller prefixes with its place.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng::animdata {

using Json = nlohmann::json;

// A short form of a value for messages.
std::string describe(const Json& j);
// A number for messages, without trailing zeros ("1", "0.25").
std::string describeNumber(float v);
// False with "unknown field \"x\"" when `obj` holds a key outside `allowed`.
bool checkKeys(const Json& obj, std::initializer_list<std::string_view> allowed, std::string& err);
// Optional fields: `out` keeps its value when the key is absent.
bool readNumber(const Json& obj, const char* key, float& out, std::string& err);
bool readBool(const Json& obj, const char* key, bool& out, std::string& err);
bool readString(const Json& obj, const char* key, std::string& out, std::string& err);
// Required string field.
bool requireString(const Json& obj, const char* key, std::string& out, std::string& err);
// The "version" field of a file: present and 1.
bool checkVersion(const Json& doc, std::string& err);

} // namespace eng::animdata
