#pragma once
// --watch and --trace: the watched values of every frame as one JSON object a line.
#include "engine/runtime/ValuePath.h"

#include <cstdio>
#include <string>
#include <vector>

namespace eng {

class Scene;

class Trace {
public:
    ~Trace();
    // Parses "a,b,c"; false with one line for the first bad value.
    bool watch(const std::string& list, std::string& error);
    // Opens the output file ("-" or empty: standard output).
    bool open(const std::string& file, std::string& error);
    // Writes the line of the frame that just ended.
    void writeFrame(Scene& scene);
    bool active() const { return !paths_.empty(); }

private:
    std::vector<std::pair<std::string, ValuePath>> paths_;
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
};

} // namespace eng
