// The synthesiser's recipes: any text is a recipe or a RecipeError of one line.
#include "RecipeError.h"
#include "RecipeParser.h"

#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        synth::parseRecipe(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const synth::RecipeError& e) {
        if (std::string_view(e.what()).find('\n') != std::string_view::npos)
            std::abort();
    }
    return 0;
}
