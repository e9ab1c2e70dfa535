#pragma once
// The one error a bad recipe raises: a single line naming the file, the field and what was expected.
#include <stdexcept>
#include <string>

namespace synth {

class RecipeError : public std::runtime_error {
public:
    explicit RecipeError(const std::string& line) : std::runtime_error(line) {}
};

} // namespace synth
