#pragma once
// Renders recipes into mono samples at kSampleRate in [-1, 1], scaled so that the loudest sample equals
// the recipe's peak. Pure functions of the recipe: the same recipe always gives the same samples.
#include "Recipe.h"

#include <cstddef>
#include <vector>

namespace synth {

std::vector<float> renderRecipe(const Recipe& recipe);
std::vector<float> renderEffect(const EffectRecipe& effect);
std::vector<float> renderTune(const TuneRecipe& tune);

// True for looping effects and for every tune (tunes always loop).
bool isLooping(const Recipe& recipe);
// Steps of the whole arrangement (a whole number of bars).
long tuneSteps(const TuneRecipe& tune);
// The sample at which `step` of the arrangement begins; tuneSteps() gives the clip's length.
std::size_t stepToSample(const TuneRecipe& tune, long step);

} // namespace synth
