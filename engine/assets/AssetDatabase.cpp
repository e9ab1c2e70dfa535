#include "engine/assets/AssetDatabase.h"

#include <fstream>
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

} // namespace eng
