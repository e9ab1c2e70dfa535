/*
 * Turns the JSON text of an atlas description into an AtlasFile, checking the fields in turn and
 * stopping at the first bad one. loadAtlasFile fetches the text and passes it to parseAtlasFile,
 * which reads the header before the sprites because the bounds check of a region needs the texture
 * size. Checks that fail go through one helper that writes the message, and the caller then gets
 * an empty optional instead of a half-filled atlas. The regions are sorted by name at the end, and
 * the binary search in find depends on that order.
 */
#include "engine/assets/AtlasFile.h"

#include "engine/platform/AssetReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

using Json = nlohmann::json;

constexpr int kSupportedVersion = 1;

// Holds the source name by reference, so that string must outlive the Reader; parseAtlasFile keeps
// its Reader as a local for this reason.
class Reader {
public:
    Reader(const std::string& source, std::string* error) : source_(source), error_(error) {}

    // Returns false in every case, so a check can report and leave in one statement. With a null
    // `error` the message is dropped but the failure still counts.
    bool fail(const std::string& field, const std::string& expected)
    {
        if (error_) {
            *error_ = source_ + ": " + field + ": expected " + expected;
        }
        return false;
    }

    // Accepts JSON integers from minValue to 1048576 (1 << 20); 16.0 is refused because it is
    // stored as a float. The test is done as long long before narrowing to int, and `out` is
    // untouched on failure.
    bool readInt(const Json& obj, const char* key, const std::string& field, int minValue, int& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end() || !it->is_number_integer() || it->get<long long>() < minValue ||
            it->get<long long>() > 1 << 20) {
            return fail(field, minValue > 0 ? "a positive whole number" : "a whole number of 0 or more");
        }
        out = it->get<int>();
        return true;
    }

    bool readString(const Json& obj, const char* key, const std::string& field, std::string& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            return fail(field, "a non-empty string");
        }
        out = it->get<std::string>();
        return true;
    }

    bool readRegion(const Json& s, const std::string& field, AtlasRegion& r)
    {
        if (!s.is_object()) {
            return fail(field, "an object with name, x, y, w, h and pivot");
        }
        if (!readString(s, "name", field + ".name", r.name)) {
            return false;
        }
        // The name is known from here on, so later messages carry it beside the index, such as
        // "sprites[3] (hero/walk_0).w".
        const std::string named = field + " (" + r.name + ")";
        if (!readInt(s, "x", named + ".x", 0, r.x) || !readInt(s, "y", named + ".y", 0, r.y) ||
            !readInt(s, "w", named + ".w", 1, r.w) || !readInt(s, "h", named + ".h", 1, r.h)) {
            return false;
        }
        const auto pivot = s.find("pivot");
        // The pivot is required, although AtlasRegion has defaults. Values outside 0 to 1 pass:
        // only the count, the number type and finiteness are checked.
        if (pivot == s.end() || !pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() ||
            !(*pivot)[1].is_number() || !std::isfinite((*pivot)[0].get<double>()) ||
            !std::isfinite((*pivot)[1].get<double>())) {
            return fail(named + ".pivot", "two numbers [x, y], 0,0 being the bottom-left corner");
        }
        r.pivotX = (*pivot)[0].get<float>();
        r.pivotY = (*pivot)[1].get<float>();
        return true;
    }

private:
    const std::string& source_;
    std::string* error_;
};

} // namespace

const AtlasRegion* AtlasFile::find(std::string_view name) const
{
    // lower_bound gives the first region whose name is not less than the one asked for, hence the
    // equality test after it: with regions "a" and "c", asking for "b" lands on "c" and must
    // return nullptr.
    const auto it = std::lower_bound(regions.begin(), regions.end(), name,
                                     [](const AtlasRegion& r, std::string_view n) { return r.name < n; });
    return it != regions.end() && it->name == name ? &*it : nullptr;
}

std::optional<AtlasFile> parseAtlasFile(std::string_view text, const std::string& sourceName,
                                        std::string* error)
{
    Reader reader(sourceName, error);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // nlohmann's message already names the line and column.
        std::string what = e.what();
        // Cuts off the library's bracketed exception id and keeps the text from "parse error" on.
        // The id spells it with an underscore, so it does not match; a message without the phrase
        // is used whole.
        const auto colon = what.find("parse error");
        reader.fail("JSON", "valid JSON (" + (colon == std::string::npos ? what : what.substr(colon)) + ")");
        return std::nullopt;
    }
    if (!root.is_object()) {
        reader.fail("top level", "an object");
        return std::nullopt;
    }

    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) {
        reader.fail("version", "the whole number " + std::to_string(kSupportedVersion));
        return std::nullopt;
    }
    // Compared as long long, so 4294967297 is not narrowed to 1 and accepted.
    if (version->get<long long>() != kSupportedVersion) {
        reader.fail("version", std::to_string(kSupportedVersion) + " (this build cannot read version " +
                                   std::to_string(version->get<long long>()) + ")");
        return std::nullopt;
    }

    AtlasFile atlas;
    if (!reader.readString(root, "texture", "texture", atlas.texture)) {
        return std::nullopt;
    }
    const auto ppu = root.find("pixelsPerUnit");
    if (ppu == root.end() || !ppu->is_number() || !(ppu->get<double>() > 0.0) ||
        !std::isfinite(ppu->get<double>())) {
        reader.fail("pixelsPerUnit", "a positive number");
        return std::nullopt;
    }
    atlas.pixelsPerUnit = ppu->get<float>();
    if (!reader.readInt(root, "width", "width", 1, atlas.width) ||
        !reader.readInt(root, "height", "height", 1, atlas.height)) {
        return std::nullopt;
    }

    const auto sprites = root.find("sprites");
    if (sprites == root.end() || !sprites->is_array()) {
        reader.fail("sprites", "an array of sprite regions");
        return std::nullopt;
    }
    atlas.regions.reserve(sprites->size());
    for (std::size_t i = 0; i < sprites->size(); ++i) {
        const std::string field = "sprites[" + std::to_string(i) + "]";
        AtlasRegion r;
        if (!reader.readRegion((*sprites)[i], field, r)) {
            return std::nullopt;
        }
        // Touching the far edge is allowed: in a texture 64 wide, x 48 with w 16 gives 64 and
        // passes, x 49 gives 65 and fails. The limit in readInt keeps these sums well inside int.
        if (r.x + r.w > atlas.width || r.y + r.h > atlas.height) {
            reader.fail(field + " (" + r.name + ")", "a region inside the " + std::to_string(atlas.width) +
                                                         "x" + std::to_string(atlas.height) + " texture");
            return std::nullopt;
        }
        atlas.regions.push_back(std::move(r));
    }

    // Sorting puts equal names side by side, so one pass over neighbours finds a duplicate. The
    // check must therefore come after the sort. An empty sprites array passes and gives an atlas
    // without regions.
    std::sort(atlas.regions.begin(), atlas.regions.end(),
              [](const AtlasRegion& a, const AtlasRegion& b) { return a.name < b.name; });
    const auto dup =
        std::adjacent_find(atlas.regions.begin(), atlas.regions.end(),
                           [](const AtlasRegion& a, const AtlasRegion& b) { return a.name == b.name; });
    if (dup != atlas.regions.end()) {
        reader.fail("sprites", "unique names, but '" + dup->name + "' appears twice");
        return std::nullopt;
    }
    return atlas;
}

std::optional<AtlasFile> loadAtlasFile(const std::string& path, std::string* error)
{
    std::string text, why;
    if (!AssetReader::readFile(path, text, why)) {
        if (error) {
            *error = path + ": " + why + ": expected a sprite atlas description";
        }
        return std::nullopt;
    }
    return parseAtlasFile(text, path, error);
}

} // namespace eng
