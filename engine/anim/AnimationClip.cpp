/*
 * Turns clip JSON into an AnimationClip and samples its tracks by time. Parsing runs top down: the
 * clip's length is settled first because tracks and events check their times against it, then each
 * track resolves its target before its keys, since the target decides which values a key may hold.
 * The helpers leave a short message in err, and parseAnimationClip puts the source and the track
 * or event in front of it. Sampling relies on what parsing ensures: at least one key, ascending
 * times and one width for all keys.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/detail/JsonRead.h"
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cstdio>

namespace eng {

using namespace animdata;

// An empty path prints as ".", so a sprite track on the animated object itself reads
// ".:SpriteRenderer.sprite".
std::string ClipTrack::label() const
{
    std::string s = path.empty() ? "." : path;
    if (!component.empty())
        s += ":" + component;
    switch (target) {
    case Target::Position:
        return s + ".position";
    case Target::Rotation:
        return s + ".rotation";
    case Target::Scale:
        return s + ".scale";
    case Target::Active:
        return s + ".active";
    case Target::Enabled:
        return s + ".enabled";
    case Target::Field:
        return s + "." + field;
    case Target::FieldAlpha:
        return s + "." + field + ".a";
    }
    return s;
}

int ClipTrack::keyAt(float t) const
{
    // A key counts as reached a hair early: frame times summed in floating point land just short.
    auto it = std::upper_bound(times.begin(), times.end(), t + kTimeTolerance);
    return it == times.begin() ? 0 : int(it - times.begin()) - 1;
}

// Needs a numeric track with at least one key. Before the first key and from the last key on, that
// key's value is held.
void ClipTrack::sample(float t, bool linear, float* out) const
{
    const int k = keyAt(t);
    // The numbers lie in one flat array, so key k starts at k * width.
    const float* a = &numbers[size_t(k * width)];
    // Because of the tolerance, keyAt may return a key slightly later than t; without the last
    // test the blend would then run backwards past that key.
    const bool between = linear && k + 1 < int(times.size()) && t > times[size_t(k)];
    if (!between) {
        std::copy(a, a + width, out);
        return;
    }
    const float* b = a + width;
    const float span = times[size_t(k) + 1] - times[size_t(k)];
    // For keys 0 at 0 s and 0.25 at 0.3 s, t = 0.15 gives u = 0.5 and the result 0.125.
    const float u = span > 0 ? (t - times[size_t(k)]) / span : 1.0f;
    for (int i = 0; i < width; ++i)
        out[i] = a[i] + (b[i] - a[i]) * u;
}

namespace {

// Numbers of a key value: a number, an array of 2 to 4 numbers, or "#rrggbb" / "#rrggbbaa".
bool numbersOf(const Json& v, float* out, int& width)
{
    if (v.is_number()) {
        out[0] = v.get<float>();
        width = 1;
        return true;
    }
    if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
        for (size_t i = 0; i < v.size(); ++i) {
            // On failure width is left alone, but out may already hold the leading numbers.
            if (!v[i].is_number())
                return false;
            out[i] = v[i].get<float>();
        }
        width = int(v.size());
        return true;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Alpha starts at 255, so the six-digit form is opaque: "#ff0000" gives 1, 0, 0, 1. Both
        // forms yield four numbers and can be mixed in one track.
        unsigned c[4] = {0, 0, 0, 255};
        if ((s.size() == 7 && s[0] == '#' &&
             std::sscanf(s.c_str() + 1, "%2x%2x%2x", &c[0], &c[1], &c[2]) == 3) ||
            (s.size() == 9 && s[0] == '#' &&
             std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &c[0], &c[1], &c[2], &c[3]) == 4)) {
            for (int i = 0; i < 4; ++i)
                out[i] = float(c[i]) / 255.0f;
            width = 4;
            return true;
        }
    }
    return false;
}

// The presence of "component" picks the branch: without it "property" names something of the
// object, with it "field" names something of the component. Naming the wrong one of the two is an
// error, not ignored.
bool parseTarget(const Json& j, ClipTrack& t, std::string& err)
{
    std::string property, field;
    if (!readString(j, "path", t.path, err) || !readString(j, "component", t.component, err) ||
        !readString(j, "property", property, err) || !readString(j, "field", field, err))
        return false;
    if (t.path == ".")
        t.path.clear();
    if (t.component.empty()) {
        if (!field.empty()) {
            err = "field: needs \"component\" (the type that holds the field)";
            return false;
        }
        if (property == "position")
            t.target = ClipTrack::Target::Position;
        else if (property == "rotation")
            t.target = ClipTrack::Target::Rotation;
        else if (property == "scale")
            t.target = ClipTrack::Target::Scale;
        else if (property == "active")
            t.target = ClipTrack::Target::Active;
        else {
            err = "property: expected \"position\", \"rotation\", \"scale\" or \"active\", got " +
                  describe(j.value("property", Json()));
            return false;
        }
        return true;
    }
    if (!property.empty()) {
        err = "property: not used with \"component\" (name a \"field\")";
        return false;
    }
    if (field.empty()) {
        err = "field: missing (the component's field to animate, or \"enabled\")";
        return false;
    }
    // The name "enabled" is taken by the switch before reflected fields are considered.
    if (field == "enabled") {
        t.target = ClipTrack::Target::Enabled;
    } else if (field.size() > 2 && field.ends_with(".a")) {
        // "color.a" becomes the field "color" with only its alpha animated. The size test keeps a
        // bare ".a" from leaving an empty field name.
        t.target = ClipTrack::Target::FieldAlpha;
        t.field = field.substr(0, field.size() - 2);
    } else {
        t.target = ClipTrack::Target::Field;
        t.field = field;
    }
    return true;
}

// Fills times for every key and numbers where the values are numeric. The target must already be
// set. Field tracks have no type to check against here, so their kind is inferred from the values:
// numeric only if every key reads as numbers of the same width.
bool parseKeys(const Json& j, float length, ClipTrack& t, bool interpGiven, std::string& err)
{
    auto it = j.find("keys");
    if (it == j.end() || !it->is_array() || it->empty()) {
        err = "keys: expected an array of [time, value] pairs, got " +
              (it == j.end() ? std::string("nothing") : describe(*it));
        return false;
    }
    const bool switchTrack = t.target == ClipTrack::Target::Active || t.target == ClipTrack::Target::Enabled;
    if (switchTrack && interpGiven && t.interp == ClipTrack::Interp::Linear) {
        err = "interp: a switch only steps";
        return false;
    }
    // Replaces the linear default that parseTrack set when the file named no interpolation.
    if (switchTrack)
        t.interp = ClipTrack::Interp::Step;
    bool numeric = true;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& key = (*it)[i];
        const std::string where = "keys[" + std::to_string(i) + "]: ";
        if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
            err = where + "expected [time, value], got " + describe(key);
            return false;
        }
        const float time = key[0].get<float>();
        if (time < 0 || time > length) {
            err = where + "time " + describe(key[0]) + " lies outside the clip (0 to " +
                  describeNumber(length) + " s)";
            return false;
        }
        // Equal times pass, which allows a sudden jump inside a linear track.
        if (!t.times.empty() && time < t.times.back()) {
            err = where + "time " + describe(key[0]) + " comes before the previous key's";
            return false;
        }
        t.times.push_back(time);
        const Json& v = key[1];
        float n[4] = {0, 0, 0, 0};
        int width = 0;
        switch (t.target) {
        case ClipTrack::Target::Active:
        case ClipTrack::Target::Enabled:
            if (!v.is_boolean()) {
                err = where + "expected true or false, got " + describe(v);
                return false;
            }
            // Switches are stored as 1 or 0, so they share the numeric storage with a width of 1.
            n[0] = v.get<bool>() ? 1.0f : 0.0f;
            width = 1;
            break;
        case ClipTrack::Target::Rotation:
        case ClipTrack::Target::FieldAlpha:
            if (!v.is_number()) {
                err = where + "expected a number, got " + describe(v);
                return false;
            }
            n[0] = v.get<float>();
            width = 1;
            break;
        case ClipTrack::Target::Position:
        case ClipTrack::Target::Scale:
            // One number scales x and y alike and leaves z out: 2 is stored as [2, 2], so it can
            // stand beside [x, y] keys but not [x, y, z] ones.
            if (t.target == ClipTrack::Target::Scale && v.is_number()) {
                n[0] = n[1] = v.get<float>();
                width = 2;
            } else if (!numbersOf(v, n, width) || !v.is_array() || width > 3) {
                err = where + "expected [x, y] or [x, y, z], got " + describe(v);
                return false;
            }
            break;
        case ClipTrack::Target::Field:
            // Kept for each key even while the track looks numeric, because a later key may still
            // turn it into a JSON-valued one.
            t.values.push_back(v);
            if (!numbersOf(v, n, width))
                numeric = false;
            break;
        }
        // Once one value is not numeric, the remaining keys add only their time and JSON value.
        if (t.target == ClipTrack::Target::Field && !numeric)
            continue;
        // A change of width, such as [1, 0] followed by [1, 0, 0], is an error for object
        // properties, but only makes a field track non-numeric.
        if (t.width != 0 && width != t.width) {
            if (t.target != ClipTrack::Target::Field) {
                err = where + "has " + std::to_string(width) + " numbers where the first key has " +
                      std::to_string(t.width);
                return false;
            }
            numeric = false;
            continue;
        }
        t.width = width;
        t.numbers.insert(t.numbers.end(), n, n + width);
    }
    // Drops the numbers gathered before the odd key turned up; width 0 marks the track as
    // JSON-valued. Such values cannot be blended, so an explicit "linear" fails while the default
    // one quietly becomes step.
    if (t.target == ClipTrack::Target::Field && !numeric) {
        if (interpGiven && t.interp == ClipTrack::Interp::Linear) {
            err = "interp: \"linear\" needs numbers, vectors or colours of one size in every key";
            return false;
        }
        t.interp = ClipTrack::Interp::Step;
        t.width = 0;
        t.numbers.clear();
    }
    return true;
}

bool parseTrack(const Json& j, float length, ClipTrack& t, std::string& err)
{
    if (!j.is_object()) {
        err = "expected an object, got " + describe(j);
        return false;
    }
    if (!checkKeys(j, {"path", "property", "component", "field", "interp", "keys"}, err) ||
        !parseTarget(j, t, err))
        return false;
    std::string interp;
    if (!readString(j, "interp", interp, err))
        return false;
    if (interp == "step")
        t.interp = ClipTrack::Interp::Step;
    else if (interp == "linear" || interp.empty())
        t.interp = ClipTrack::Interp::Linear;
    else {
        err = "interp: expected \"step\" or \"linear\", got " + describe(j["interp"]);
        return false;
    }
    // Recorded apart from interp, since after this point a default "linear" looks the same as a
    // chosen one.
    t.interpGiven = !interp.empty();
    return parseKeys(j, length, t, t.interpGiven, err);
}

bool parseEvent(const Json& j, float length, ClipEvent& e, std::string& err)
{
    if (!j.is_object()) {
        err = "expected an object, got " + describe(j);
        return false;
    }
    if (!checkKeys(j, {"time", "method", "arg"}, err) || !requireString(j, "method", e.method, err))
        return false;
    if (!j.contains("time")) {
        err = "time: missing";
        return false;
    }
    if (!readNumber(j, "time", e.time, err))
        return false;
    if (e.time < 0 || e.time > length) {
        err =
            "time: " + describe(j["time"]) + " lies outside the clip (0 to " + describeNumber(length) + " s)";
        return false;
    }
    // Integers are tested before numbers in general, as is_number is true for both: 2 arrives as
    // an int, 2.0 as a float.
    auto a = j.find("arg");
    if (a == j.end())
        e.arg = std::monostate{};
    else if (a->is_boolean())
        e.arg = a->get<bool>();
    else if (a->is_number_integer())
        e.arg = a->get<int>();
    else if (a->is_number())
        e.arg = a->get<float>();
    else if (a->is_string())
        e.arg = a->get<std::string>();
    else {
        err = "arg: expected a bool, a number or a string, got " + describe(*a);
        return false;
    }
    return true;
}

} // namespace

// On failure out may be reset or partly filled, so use it only after true. An inline clip may
// carry a "version", but only a file's is checked.
bool parseAnimationClip(const Json& j, const std::string& source, bool isFile, AnimationClip& out,
                        std::string& error)
{
    // Builds messages such as "anims/run.json: track 2 (Body.position): keys[1]: ..." and returns
    // false, so callers can return its result directly.
    auto fail = [&](const std::string& where, const std::string& what) {
        error = source + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    };
    std::string err;
    if (!j.is_object())
        return fail("", "expected an object, got " + describe(j));
    if (isFile && !checkVersion(j, err))
        return fail("", err);
    if (!checkKeys(j, {"version", "length", "loop", "tracks", "events"}, err))
        return fail("", err);
    out = AnimationClip{};
    out.source = source;
    if (!j.contains("length"))
        return fail("", "length: missing (seconds, more than 0)");
    if (!readNumber(j, "length", out.length, err) || !readBool(j, "loop", out.loop, err))
        return fail("", err);
    // Written as a negation so that NaN would be refused too.
    if (!(out.length > 0))
        return fail("", "length: expected more than 0 seconds, got " + describe(j["length"]));

    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array())
            return fail("", "tracks: expected an array, got " + describe(*it));
        for (size_t i = 0; i < it->size(); ++i) {
            ClipTrack t;
            if (!parseTrack((*it)[i], out.length, t, err)) {
                std::string where = "track " + std::to_string(i);
                // The label is added only once something of the track has been read; a default
                // track would otherwise be reported as ".position".
                if (!t.times.empty() || t.target != ClipTrack::Target::Position || !t.path.empty())
                    where += " (" + t.label() + ")";
                return fail(where, err);
            }
            out.tracks.push_back(std::move(t));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array())
            return fail("", "events: expected an array, got " + describe(*it));
        for (size_t i = 0; i < it->size(); ++i) {
            ClipEvent e;
            if (!parseEvent((*it)[i], out.length, e, err))
                return fail("event " + std::to_string(i) + (e.method.empty() ? "" : " (" + e.method + ")"),
                            err);
            out.events.push_back(std::move(e));
        }
        // Unlike keys, events may stand in any order in the file. The stable sort keeps events of
        // equal time in file order.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return true;
}

// Returns null with error set if reading or parsing fails; a partly filled clip is dropped here
// and never reaches the caller.
std::shared_ptr<AnimationClip> loadAnimationClip(AssetDatabase& db, const std::string& path,
                                                 std::string& error)
{
    Json doc;
    if (!db.readJson(path, doc, error))
        return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (!parseAnimationClip(doc, path, true, *clip, error))
        return nullptr;
    return clip;
}

} // namespace eng
