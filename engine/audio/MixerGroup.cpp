/*
 * Splits a group reference into a mixer path and a group name, and accepts it only if that mixer
 * loads and contains the group.
 */
#include "engine/audio/MixerGroup.h"

#include "engine/audio/Mixer.h"

namespace eng {

std::shared_ptr<MixerGroup> loadMixerGroup(AssetDatabase& db, const std::string& path, std::string& error)
{
    auto group = std::make_shared<MixerGroup>();
    const size_t hash = path.find('#');
    // The first '#' divides the path: "effects" becomes settings/mixer.json and effects,
    // "a.json#music" becomes a.json and music. An empty half, as in "#music", is refused below.
    group->mixer = hash == std::string::npos ? kMixerPath : path.substr(0, hash);
    group->name = hash == std::string::npos ? path : path.substr(hash + 1);
    if (group->name.empty() || group->mixer.empty()) {
        error = "\"" + path + "\": expected a mixer group as \"group\" or \"mixer-file#group\"";
        return nullptr;
    }
    Asset<Mixer> mixer = db.load<Mixer>(group->mixer, error);
    if (!mixer)
        return nullptr;
    if (mixer->findGroup(group->name) < 0) {
        error = group->mixer + ": no mixer group \"" + group->name + "\"";
        return nullptr;
    }
    return group;
}

} // namespace eng
