#pragma once
// The player's settings (volumes, window, options, key bindings): a store of the same kind and care
// as the progress, in its own file beside it, so that a new game or a damaged progress file never
// touches them and a damaged settings file never touches the progress. A scene service.
#include "engine/platform/ProgressStore.h"

namespace eng {

class SettingsStore : public ProgressStore {
public:
    static constexpr std::string_view kFileName = "settings.json";
    bool open(const std::filesystem::path& folder)
    {
        return ProgressStore::open(folder, kFileName, "settings");
    }
};

} // namespace eng
