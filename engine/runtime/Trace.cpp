#include "engine/runtime/Trace.h"

#include "engine/core/Scene.h"

namespace eng {

Trace::~Trace()
{
    if (out_ && ownsFile_)
        std::fclose(out_);
}

bool Trace::watch(const std::string& list, std::string& error)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) {
            ValuePath p;
            if (!parseValuePath(item, p, error)) {
                error = "--watch: " + error;
                return false;
            }
            paths_.emplace_back(item, p);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (paths_.empty()) {
        error = "--watch: no values given";
        return false;
    }
    return true;
}

bool Trace::open(const std::string& file, std::string& error)
{
    if (file.empty() || file == "-") {
        out_ = stdout;
        return true;
    }
    out_ = std::fopen(file.c_str(), "wb");
    if (!out_) {
        error = "--trace: cannot write \"" + file + "\"";
        return false;
    }
    ownsFile_ = true;
    return true;
}

void Trace::writeFrame(Scene& scene)
{
    if (!out_ || paths_.empty())
        return;
    nlohmann::json line;
    line["frame"] = scene.time().frameCount();
    line["time"] = scene.time().time();
    for (const auto& [name, path] : paths_)
        line[name] = readValue(scene, path);
    std::string text = line.dump();
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), out_);
}

} // namespace eng
