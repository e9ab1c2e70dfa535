#pragma once
// Reads the note strings of tune patterns: "C4 . E4 G4 - | x . C4+E4+G4 -".
// Tokens are separated by spaces; each is one step except "|", a bar line kept for reading only.
//   C4, F#3, Bb2  a note (octaves 0 to 8; A4 = 440 Hz), starting on this step
//   C4+E4+G4      a chord: several notes starting together
//   x             a hit at the instrument's own pitch (drums)
//   -             hold: the notes started last sound one step longer
//   .             rest
#include "Recipe.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

// The frequency in Hz of a note name, or nothing when the text names no note.
std::optional<double> noteFrequency(std::string_view name);

struct PatternNotes {
    int steps = 0;
    std::vector<NoteEvent> notes;
};

// Parses the chunks of a pattern (each holds one or more tokens) and transposes the notes by
// `transpose` semitones. Throws RecipeError naming `file`, `path` and the step of a bad token.
PatternNotes parsePatternNotes(const std::vector<std::string>& chunks, int transpose, const std::string& file,
                               const std::string& path);

} // namespace synth
