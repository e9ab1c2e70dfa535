#include "engine/assets/AssetDatabase.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {

std::filesystem::path AssetDatabase::resolve(const std::string& path) const
{
    std::filesystem::path p(path);
    if (p.is_absolute() || root_.empty())
        return p;
    return root_ / p;
}

bool AssetDatabase::readText(const std::string& path, std::string& out, std::string& error) const
{
    std::filesystem::path file = resolve(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool AssetDatabase::readJson(const std::string& path, nlohmann::json& out, std::string& error) const
{
    std::string text;
    if (!readText(path, text, error))
        return false;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix (also out_of_range: a number beyond a double).
        if (size_t close = what.find("] "); close != std::string::npos)
            what = what.substr(close + 2);
        error = path + ": not valid JSON: " + what;
        return false;
    }
    return true;
}

} // namespace eng
