#pragma once
// Lets scripted input press UI controls by object path as a pointer would. The UI module puts an
// implementation on the scene as a service.
#include <string>

namespace eng {

class UiScriptHook {
public:
    virtual ~UiScriptHook() = default;
    // Presses (down = true) or releases the control at `path`; false with one line.
    virtual bool pressControl(const std::string& path, bool down, std::string& error) = 0;
};

} // namespace eng
