#pragma once
// Scripted input: one action a line, "FRAME ACTION ARGS", '#' starts a comment. Frames count from 1;
// the actions of frame F run in FramePhase::Events of frame F, in file order.
#include "engine/input/Input.h"
#include "engine/runtime/ValuePath.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;

struct ScriptAction {
    enum class Kind {
        Hold,
        Release,
        Press,
        Unpress,
        Pause,
        Resume,
        Set,
        Call,
        PrefInt,
        PrefFloat,
        Quit
    } kind;
    long long frame = 0;
    int line = 0;
    Input::Key key = Input::Key::Jump;
    std::string path;               // UI control path, or the value path's text
    ValuePath value;                // set / call / pref targets
    nlohmann::json setTo;           // set / pref value
    std::optional<std::string> arg; // call argument
};

class InputScript {
public:
    // Parses a script file; false with one line naming the file, the line and what was expected.
    bool loadFile(const std::string& file, std::string& error);
    bool parse(const std::string& text, const std::string& name, std::string& error);

    // Runs the actions of `frame`. Errors at run time (a path that names nothing) are logged, not fatal.
    void apply(Engine& engine, long long frame);
    bool quitRequested() const { return quit_; }
    const std::vector<ScriptAction>& actions() const { return actions_; }

private:
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    bool quit_ = false;
};

} // namespace eng
