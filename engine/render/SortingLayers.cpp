/*
 * Holds the ordered list of layer names, where a name's position is its draw position, and reads
 * that list from JSON text. Parsing checks the version and each name before it builds the result,
 * and stops at the first problem with a message.
 */
#include "engine/render/SortingLayers.h"

#include <nlohmann/json.hpp>

namespace eng {

SortingLayers::SortingLayers() : SortingLayers({"Background", "Default", "Foreground", "UI"})
{
}

SortingLayers::SortingLayers(std::vector<std::string> names) : names_(std::move(names))
{
    // Runs after names_ is initialised, which find() relies on. A list without "Default" falls
    // back to position 0, so the index is never -1.
    int d = find("Default");
    default_ = d >= 0 ? d : 0;
}

int SortingLayers::find(std::string_view name) const
{
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return int(i);
    return -1;
}

bool SortingLayers::parse(std::string_view text, const std::string& sourceName, SortingLayers& out,
                          std::string& error)
{
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check reports like any other wrong input.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = sourceName + ": not a JSON object";
        return false;
    }
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || version->get<int>() != 1) {
        error = sourceName + ": version: expected 1";
        return false;
    }
    auto layers = j.find("sortingLayers");
    if (layers == j.end() || !layers->is_array() || layers->empty()) {
        error = sourceName + ": sortingLayers: expected a non-empty array of layer names";
        return false;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < layers->size(); ++i) {
        const auto& n = (*layers)[i];
        if (!n.is_string() || n.get<std::string>().empty()) {
            error = sourceName + ": sortingLayers[" + std::to_string(i) + "]: expected a layer name";
            return false;
        }
        // A repeated name is refused because find() returns the first match, so the second
        // position could not be reached by name.
        for (const std::string& seen : names)
            if (seen == n.get<std::string>()) {
                error = sourceName + ": sortingLayers[" + std::to_string(i) + "]: \"" + seen +
                        "\" is listed twice";
                return false;
            }
        names.push_back(n.get<std::string>());
    }
    // Assigned only after every check has passed; on failure the caller's layers stay as they
    // were.
    out = SortingLayers(std::move(names));
    return true;
}

} // namespace eng
