// Stand-ins until the drawing layer provides window and offscreen frontends.
#include "engine/platform/Frontend.h"

#include <memory>

namespace eng {

std::unique_ptr<Frontend> createWindowFrontend(Engine&, std::string& error)
{
    error = "this build has no drawing layer";
    return nullptr;
}

std::unique_ptr<Frontend> createOffscreenFrontend(Engine&, std::string& error)
{
    error = "this build has no drawing layer";
    return nullptr;
}

} // namespace eng
