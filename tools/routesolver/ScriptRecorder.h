#pragma once
// Collects what a continuous run did as an input script for `emberleap --input`: one line per
// action, "FRAME ACTION ARGS", frames counted from 1, each action taking effect before its frame.
// Lines are kept in the order they were added; frames never go back.
#include <string>
#include <vector>

namespace routesolver {

class ScriptRecorder {
public:
    // A comment line at the top of the script ("# " is added).
    void comment(const std::string& text);
    // An action before `frame`: "hold Jump", "release Right", "set /Player.position -5 1", ...
    // Asserts that frames do not go back.
    void add(long long frame, const std::string& action);
    // Ends the script: "quit" before `frame`.
    void quitAt(long long frame) { add(frame, "quit"); }

    std::string text() const;
    // Writes text() to `file`; false with one line.
    bool write(const std::string& file, std::string& error) const;

    size_t actionCount() const { return lines_.size(); }

private:
    struct Line {
        long long frame;
        std::string action;
    };
    std::vector<std::string> comments_;
    std::vector<Line> lines_;
};

// A float as the script writes it: shortest text that reads back to the same float.
std::string scriptNumber(float v);

} // namespace routesolver
