// Input scripts: any text is a script or its one-line error.
#include "engine/runtime/InputScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    eng::InputScript script;
    std::string error;
    bool ok = script.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script", error);
    if (!ok && (error.empty() || error.find('\n') != std::string::npos))
        std::abort(); // a refusal is exactly one line
    return 0;
}
