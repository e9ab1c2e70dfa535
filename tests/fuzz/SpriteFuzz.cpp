// Sprite sources: any text is a sheet or its one-line error.
#include "SpriteSource.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    auto sheet = spritebake::parseSpriteSource(std::string_view(reinterpret_cast<const char*>(data), size),
                                               "fuzz.sprite", "fuzz", &error);
    if (!sheet && error.find('\n') != std::string::npos)
        std::abort();
    return 0;
}
