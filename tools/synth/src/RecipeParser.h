#pragma once
// Turns recipe JSON into a Recipe, checking every field. A bad recipe throws RecipeError with one line:
// "<file>: <field path>: expected ..., got ...".
#include "Recipe.h"

#include <string>
#include <string_view>

namespace synth {

// Parses recipe text; `file` is the name that error lines start with.
Recipe parseRecipe(std::string_view text, const std::string& file);
// Reads and parses the recipe at `path`; errors name `path` as given.
Recipe loadRecipe(const std::string& path);

} // namespace synth
