/*
 * Writes chosen scene values as one JSON object a line. watch turns a list into paths_, open picks
 * the output, and each writeFrame call reads every path and writes a line; until both are set, it
 * writes nothing.
 */
#include "engine/runtime/Trace.h"

#include "engine/core/Scene.h"

namespace eng {

Trace::~Trace()
{
    // Standard output is not ours to close; ownsFile_ is set only after a successful fopen.
    if (out_ && ownsFile_)
        std::fclose(out_);
}

// Items are separated by commas; an item in double quotes may hold commas and is taken without them
// ("/Main Camera:CameraFollow.fps"). The item's name in the trace is the value path itself.
bool Trace::watch(const std::string& list, std::string& error)
{
    // For a,"b,c" the first pass takes a and stops at the comma, and the second takes b,c and ends
    // at the list's end.
    for (size_t i = 0; i <= list.size();) {
        std::string item;
        if (i < list.size() && list[i] == '"') {
            size_t close = list.find('"', i + 1);
            if (close == std::string::npos) {
                error = "--watch: a quote is not closed";
                return false;
            }
            item = list.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < list.size() && list[i] != ',') {
                error = "--watch: expected a comma after the closing quote";
                return false;
            }
        } else {
            size_t comma = list.find(',', i);
            item = list.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
            i = comma == std::string::npos ? list.size() : comma;
        }
        // Empty items are skipped, so a trailing or doubled comma does no harm.
        if (!item.empty()) {
            ValuePath p;
            if (!parseValuePath(item, p, error)) {
                error = "--watch: " + error;
                return false;
            }
            paths_.emplace_back(item, p);
        }
        if (i >= list.size())
            break;
        ++i; // the comma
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
    // Binary mode keeps line ends as a bare newline on every platform; an existing file is
    // overwritten.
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
    // Names are keys, so a value watched twice appears once, and the library sorts keys rather
    // than keeping the watch order.
    for (const auto& [name, path] : paths_)
        line[name] = readValue(scene, path);
    std::string text = line.dump();
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), out_);
}

} // namespace eng
