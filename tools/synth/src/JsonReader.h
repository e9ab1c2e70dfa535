#pragma once
// Reads one JSON object of a recipe field by field. Every mistake becomes a RecipeError whose single
// line names the file, the field's path ("voices[1].envelope.attack") and what was expected.
// The reader refers to the JSON value it was given; that value must outlive it.
#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>

namespace synth {

// The accepted range of a number, and its unit for messages ("seconds", "Hz", "" for none).
struct NumberRule {
    double min = 0.0;
    double max = 0.0;
    bool aboveMin = false; // true: min itself is refused
    const char* unit = "";
};

// Describes a rule for a message: "a number from 0 to 10 (seconds)".
std::string describe(const NumberRule& rule);
// A short rendering of a JSON value for messages; long values are cut.
std::string shortDump(const nlohmann::json& value);
// Throws the one-line error for `path` in `file`.
[[noreturn]] void failAt(const std::string& file, const std::string& path, const std::string& what);
// Reads `value` as a number within `rule`, reporting failures at `path`.
double readNumberAt(const nlohmann::json& value, const NumberRule& rule, const std::string& file,
                    const std::string& path);

class JsonReader {
public:
    // Throws when `object` is not a JSON object.
    JsonReader(const nlohmann::json& object, std::string file, std::string path);

    bool has(const char* key) const;
    // A number within `rule`; when absent, `fallback`, or an error if there is none.
    double number(const char* key, const NumberRule& rule, std::optional<double> fallback);
    int integer(const char* key, int min, int max, std::optional<int> fallback);
    bool boolean(const char* key, bool fallback);
    std::string text(const char* key, std::optional<std::string> fallback);
    // The raw value of a field that must be present.
    const nlohmann::json& value(const char* key, const char* expected);
    // The reader of a field that must hold an object.
    JsonReader object(const char* key);

    std::string pathOf(const std::string& key) const;
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    [[noreturn]] void fail(const std::string& path, const std::string& what) const
    {
        failAt(file_, path, what);
    }
    // Reports the first field that no call above has read (typos such as "atack").
    void finish() const;

private:
    const nlohmann::json* find(const char* key);

    const nlohmann::json& object_;
    std::string file_;
    std::string path_;
    std::set<std::string> read_;
};

} // namespace synth
