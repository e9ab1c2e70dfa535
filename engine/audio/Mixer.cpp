/*
 * Builds the immutable group tree and parameter table that a running mixer reads, either from
 * fixed values or from JSON. Parsing fills a local Mixer and looks names up among the groups
 * accepted so far, so names turn into indices as the file is read and a parent's index is lower
 * than its child's. The first problem found ends the parse with one line naming the file and the
 * place in it.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/Decibels.h"
#include "engine/core/Codec.h"

#include <cmath>

namespace eng {
namespace {

using Json = nlohmann::json;

// The constant false lets a check set the error and leave the parse in one statement.
bool fail(std::string& error, const std::string& file, const std::string& what)
{
    error = file + ": " + what;
    return false;
}

// A missing key, a value of another type and an empty string all fail, and `out` then keeps its
// old value. `where` locates the entry in the message, for example "groups[2].name: expected a
// name, got nothing".
bool readName(const Json& entry, const char* key, const std::string& where, const std::string& file,
              std::string& out, std::string& error)
{
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty())
        return fail(error, file,
                    where + "." + key + ": expected a name, got " +
                        (it == entry.end() ? "nothing" : detail::describeJson(*it)));
    out = it->get<std::string>();
    return true;
}

} // namespace

Mixer Mixer::makeDefault()
{
    Mixer m;
    // Parents here and the parameters' groups below are indices into this list: 0 is master, so
    // "SoundVolume" with 1 sets effects and "MusicVolume" with 2 sets music. Reordering the groups
    // means changing those numbers too.
    m.groups_ = {{"master", -1, 0.0f}, {"effects", 0, 0.0f}, {"music", 0, 0.0f}};
    m.parameters_ = {{"SoundVolume", 1}, {"MusicVolume", 2}};
    return m;
}

// Also called by parse on the half-built mixer, where -1 means the name has not been listed so
// far.
int Mixer::findGroup(std::string_view name) const
{
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name)
            return int(i);
    return -1;
}

int Mixer::findParameter(std::string_view name) const
{
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name)
            return int(i);
    return -1;
}

bool Mixer::parse(const Json& doc, const std::string& file, Mixer& out, std::string& error)
{
    if (!doc.is_object())
        return fail(error, file, "expected a mixer object, got " + detail::describeJson(doc));
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer())
        return fail(error, file, "version: expected 1");
    if (version->get<int>() != kVersion)
        return fail(error, file,
                    "version " + std::to_string(version->get<int>()) + " is not supported (expected 1)");

    // Filled locally and moved into `out` only at the end, so a failed parse leaves the caller's
    // mixer as it was.
    Mixer m;
    auto groups = doc.find("groups");
    if (groups == doc.end() || !groups->is_array() || groups->empty())
        return fail(error, file, "groups: expected a non-empty array of groups");
    for (size_t i = 0; i < groups->size(); ++i) {
        const Json& g = (*groups)[i];
        const std::string where = "groups[" + std::to_string(i) + "]";
        if (!g.is_object())
            return fail(error, file, where + ": expected an object, got " + detail::describeJson(g));
        Group group;
        if (!readName(g, "name", where, file, group.name, error))
            return false;
        // Checked before the group is appended, so it cannot match itself.
        if (m.findGroup(group.name) >= 0)
            return fail(error, file, where + ".name: the group \"" + group.name + "\" is listed twice");
        if (auto p = g.find("parent"); p != g.end()) {
            if (i == 0)
                return fail(error, file, where + ".parent: the first group is the root and has no parent");
            if (!p->is_string())
                return fail(error, file,
                            where + ".parent: expected a group name, got " + detail::describeJson(*p));
            // Only earlier groups are in `m` at this point, so a group naming itself or a later
            // one fails. That rules out cycles and lets MixerState compute the gains in one
            // forward pass.
            group.parent = m.findGroup(p->get<std::string>());
            if (group.parent < 0)
                return fail(error, file,
                            where + ".parent: no group \"" + p->get<std::string>() +
                                "\" is listed before it");
        } else if (i != 0) {
            return fail(error, file, where + ".parent: expected the name of a group listed before it");
        }
        if (auto v = g.find("volume"); v != g.end()) {
            if (!v->is_number() || !std::isfinite(v->get<double>()))
                return fail(error, file,
                            where + ".volume: expected decibels, got " + detail::describeJson(*v));
            group.volume = v->get<float>();
            // A value out of range is refused here, whereas MixerState clamps it at run time. Both
            // ends are allowed: -80 and 20 pass, 20.5 fails.
            if (group.volume < kSilentDecibels || group.volume > kMaxDecibels)
                return fail(error, file,
                            where + ".volume: expected -80 to 20 dB, got " + detail::describeJson(*v));
        }
        m.groups_.push_back(std::move(group));
    }

    // Parameters are optional and read after the groups, because each one is resolved against the
    // complete list. Their own names must be unique, but several may point at the same group.
    if (auto params = doc.find("parameters"); params != doc.end()) {
        if (!params->is_array())
            return fail(error, file, "parameters: expected an array, got " + detail::describeJson(*params));
        for (size_t i = 0; i < params->size(); ++i) {
            const Json& p = (*params)[i];
            const std::string where = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object())
                return fail(error, file, where + ": expected an object, got " + detail::describeJson(p));
            Parameter param;
            std::string groupName;
            if (!readName(p, "name", where, file, param.name, error) ||
                !readName(p, "group", where, file, groupName, error))
                return false;
            if (m.findParameter(param.name) >= 0)
                return fail(error, file,
                            where + ".name: the parameter \"" + param.name + "\" is listed twice");
            param.group = m.findGroup(groupName);
            if (param.group < 0)
                return fail(error, file, where + ".group: no group \"" + groupName + "\"");
            m.parameters_.push_back(std::move(param));
        }
    }
    out = std::move(m);
    return true;
}

std::shared_ptr<Mixer> loadMixer(AssetDatabase& db, const std::string& path, std::string& error)
{
    Json doc;
    if (!db.readJson(path, doc, error))
        return nullptr;
    auto mixer = std::make_shared<Mixer>();
    if (!Mixer::parse(doc, path, *mixer, error))
        return nullptr;
    return mixer;
}

} // namespace eng
