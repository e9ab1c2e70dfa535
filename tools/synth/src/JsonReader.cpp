/*
 * Turns lookups in a JSON object into either checked C++ values or a thrown one-line error. The
 * getters go through find, which notes the key in read_ before looking it up, and finish compares
 * the object's keys with that record, so it belongs after the last getter. Range checks sit in
 * readNumberAt, and failures end in failAt. A nested reader gets the same file name and a longer
 * path, so an error deep in a recipe still gives its full location.
 */
#include "JsonReader.h"

#include "RecipeError.h"

#include <cmath>
#include <sstream>

namespace synth {

namespace {

std::string formatNumber(double value)
{
    // Default stream formatting keeps messages short: 0.891 prints as "0.891", where
    // std::to_string would print "0.891000".
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::string describe(const NumberRule& rule)
{
    std::string text = rule.aboveMin ? "a number above " + formatNumber(rule.min) + " up to "
                                     : "a number from " + formatNumber(rule.min) + " to ";
    text += formatNumber(rule.max);
    if (rule.unit[0] != '\0') {
        text += std::string(" (") + rule.unit + ")";
    }
    return text;
}

std::string shortDump(const nlohmann::json& value)
{
    std::string text = value.dump();
    constexpr std::size_t kMaxLength = 40;
    if (text.size() > kMaxLength) {
        text = text.substr(0, kMaxLength) + "...";
    }
    return text;
}

void failAt(const std::string& file, const std::string& path, const std::string& what)
{
    throw RecipeError(file + ": " + (path.empty() ? "" : path + ": ") + what);
}

double readNumberAt(const nlohmann::json& value, const NumberRule& rule, const std::string& file,
                    const std::string& path)
{
    if (!value.is_number()) {
        failAt(file, path, "expected " + describe(rule) + ", got " + shortDump(value));
    }
    const double number = value.get<double>();
    // The comparisons are negated so that a NaN, which fails every comparison, is refused. With
    // min 0, the value 0 is too low when aboveMin is set and passes when it is not.
    const bool tooLow = rule.aboveMin ? !(number > rule.min) : !(number >= rule.min);
    if (tooLow || !(number <= rule.max) || !std::isfinite(number)) {
        failAt(file, path, "expected " + describe(rule) + ", got " + shortDump(value));
    }
    return number;
}

JsonReader::JsonReader(const nlohmann::json& object, std::string file, std::string path)
    : object_(object), file_(std::move(file)), path_(std::move(path))
{
    // The check reads the members, which are already initialised here; the constructor arguments
    // have been moved from.
    if (!object_.is_object()) {
        failAt(file_, path_, "expected an object, got " + shortDump(object_));
    }
}

// Leaves read_ alone, so a key that is only tested here is still reported by finish. Follow it
// with a getter.
bool JsonReader::has(const char* key) const
{
    return object_.contains(key);
}

const nlohmann::json* JsonReader::find(const char* key)
{
    // Recorded even when the key is absent. That is harmless, because finish walks the keys of the
    // object and not this set.
    read_.insert(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

std::string JsonReader::pathOf(const std::string& key) const
{
    return path_.empty() ? key : path_ + "." + key;
}

double JsonReader::number(const char* key, const NumberRule& rule, std::optional<double> fallback)
{
    const nlohmann::json* found = find(key);
    if (found == nullptr) {
        if (!fallback) {
            fail(pathOf(key), "missing, expected " + describe(rule));
        }
        return *fallback;
    }
    return readNumberAt(*found, rule, file_, pathOf(key));
}

int JsonReader::integer(const char* key, int min, int max, std::optional<int> fallback)
{
    const std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    const nlohmann::json* found = find(key);
    if (found == nullptr) {
        if (!fallback) {
            fail(pathOf(key), "missing, expected " + expected);
        }
        return *fallback;
    }
    // The type test comes first, so 2.0 is refused as a floating-point value. The range is
    // compared as long long, so 3000000000 fails here instead of being narrowed to int below.
    if (!found->is_number_integer() || found->get<long long>() < min || found->get<long long>() > max) {
        fail(pathOf(key), "expected " + expected + ", got " + shortDump(*found));
    }
    return found->get<int>();
}

bool JsonReader::boolean(const char* key, bool fallback)
{
    const nlohmann::json* found = find(key);
    if (found == nullptr) {
        return fallback;
    }
    if (!found->is_boolean()) {
        fail(pathOf(key), "expected true or false, got " + shortDump(*found));
    }
    return found->get<bool>();
}

std::string JsonReader::text(const char* key, std::optional<std::string> fallback)
{
    const nlohmann::json* found = find(key);
    if (found == nullptr) {
        if (!fallback) {
            fail(pathOf(key), "missing, expected a string");
        }
        return *fallback;
    }
    if (!found->is_string()) {
        fail(pathOf(key), "expected a string, got " + shortDump(*found));
    }
    return found->get<std::string>();
}

const nlohmann::json& JsonReader::value(const char* key, const char* expected)
{
    const nlohmann::json* found = find(key);
    if (found == nullptr) {
        fail(pathOf(key), std::string("missing, expected ") + expected);
    }
    return *found;
}

// The child refers to the same JSON document but has its own read_, so it needs its own finish
// call.
JsonReader JsonReader::object(const char* key)
{
    return JsonReader(value(key, "an object"), file_, pathOf(key));
}

void JsonReader::finish() const
{
    // The library keeps object keys sorted, so with several unknown fields the alphabetically
    // first one is reported.
    for (const auto& [key, unused] : object_.items()) {
        if (read_.count(key) == 0) {
            // Quoted as JSON, so a name with a line break still gives one line.
            fail(path_, "unknown field " + nlohmann::json(key).dump(
                                               -1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    }
}

} // namespace synth
