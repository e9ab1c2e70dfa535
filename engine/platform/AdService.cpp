/*
 * Turns the JSON settings file of the adverts into an AdSettings. load reads and parses the text,
 * then parse checks the document key by key, and the first bad value stops it with one line in
 * error. The values gather in a local copy, so the caller's settings change only once the whole
 * document has passed.
 */
#include "engine/platform/AdService.h"

#include "engine/platform/AssetReader.h"

#include <nlohmann/json.hpp>

namespace eng {
namespace {

using Json = nlohmann::json;

bool fail(std::string& error, const std::string& what)
{
    error = std::string(AdSettings::kPath) + ": " + what;
    return false;
}

// A missing key counts as success and leaves out alone, so the default stays. 0 is accepted; -1 or
// "5" in quotes is refused.
bool readSeconds(const Json& doc, const char* key, float& out, std::string& error)
{
    auto it = doc.find(key);
    if (it == doc.end())
        return true;
    if (!it->is_number() || it->get<double>() < 0)
        return fail(error, std::string(key) + ": expected a number of seconds, 0 or more");
    out = it->get<float>();
    return true;
}

bool parse(const Json& doc, AdSettings& out, std::string& error)
{
    if (!doc.is_object())
        return fail(error, "expected an object");
    auto version = doc.find("version");
    // The type is tested before get, here and for the keys below, because get throws on a wrong
    // type and load calls parse outside its try block. A version written as 1.0 is refused too,
    // being a float to the library.
    if (version == doc.end() || !version->is_number_integer() || version->get<int>() != AdSettings::kVersion)
        return fail(error, "version: expected 1");
    if (auto it = doc.find("gameId"); it != doc.end()) {
        if (!it->is_string())
            return fail(error, "gameId: expected a string");
        out.gameId = it->get<std::string>();
    }
    if (auto it = doc.find("testMode"); it != doc.end()) {
        if (!it->is_boolean())
            return fail(error, "testMode: expected true or false");
        out.testMode = it->get<bool>();
    }
    if (auto it = doc.find("placements"); it != doc.end()) {
        if (!it->is_array())
            return fail(error, "placements: expected an array of names");
        out.placements.clear();
        for (const Json& p : *it) {
            if (!p.is_string() || p.get<std::string>().empty())
                return fail(error, "placements: expected an array of names");
            out.placements.push_back(p.get<std::string>());
        }
    }
    return readSeconds(doc, "readyDelay", out.readyDelay, error) &&
           readSeconds(doc, "advertSeconds", out.advertSeconds, error);
}

} // namespace

bool AdSettings::load(const AssetReader& assets, AdSettings& out, std::string& error)
{
    if (!assets.exists(kPath))
        return true;
    std::string text;
    // readText has already put the file name in error, so this does not go through fail.
    if (!assets.readText(kPath, text, error))
        return false;
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        return fail(error, std::string("not valid JSON (") + e.what() + ")");
    }
    AdSettings parsed;
    if (!parse(doc, parsed, error))
        return false;
    out = std::move(parsed);
    return true;
}

} // namespace eng
