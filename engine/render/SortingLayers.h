#pragma once
// The named sorting layers, drawn in list order (the first at the back). Read from
// assets/settings/render.json: { "version": 1, "sortingLayers": ["Background", "Default", ...] }.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
public:
    // Background, Default, Foreground, UI: used when the settings file is missing.
    SortingLayers();
    explicit SortingLayers(std::vector<std::string> names);

    // The layer's draw position, or -1 when no layer has that name.
    int find(std::string_view name) const;
    // The position of "Default" (0 when the list has none).
    int defaultIndex() const { return default_; }
    const std::vector<std::string>& names() const { return names_; }

    // Parses the settings text; false with one line naming `sourceName`, the field and what was expected.
    static bool parse(std::string_view text, const std::string& sourceName, SortingLayers& out,
                      std::string& error);

private:
    std::vector<std::string> names_;
    int default_ = 0;
};

} // namespace eng
