// A broken recipe fails with one line naming the file, the field and what was expected.
#include "RecipeError.h"
#include "RecipeParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace synth {
namespace {

// Returns the text of the RecipeError that parsing throws, which lets a test compare whole
// messages as plain strings. The parsed recipe itself is discarded. An exception of another type
// is not caught here, so it ends the test as a failure instead of being mistaken for a message.
std::string errorOf(const std::string& text)
{
    try {
        // The name is only a label passed along with the text; each expected message in the table
        // starts with it.
        parseRecipe(text, "Broken.json");
    } catch (const RecipeError& error) {
        return error.what();
    }
    // No expected message equals this text, so a recipe that is wrongly accepted shows up as a
    // mismatch.
    return "(no error)";
}

// Wraps one voice into an otherwise valid effect.
std::string effectWithVoice(const std::string& voice)
{
    // The voice is spliced in as raw JSON, so it must bring its own braces. Fields of the effect
    // itself, such as "loop" or "peak", can't be added this way; the cases that need them spell
    // out the whole text.
    return R"({"version": 1, "kind": "effect", "voices": [)" + voice + "]}";
}

// Wraps patterns and an arrangement into an otherwise valid tune with a "lead" and a "kick".
std::string tuneWith(const std::string& patterns, const std::string& arrangement)
{
    // Both arguments go in unquoted: patterns must be a JSON object and arrangement a JSON array,
    // unless the case wants them broken. The two instruments differ on purpose: "lead" sets no
    // frequency, so the hit 'x' is an error on it, while "kick" has its own sweep and accepts
    // hits. Tempo 120 makes a beat 0.5 s, which the case about the longest allowed tune relies on.
    return R"({"version": 1, "kind": "tune", "tempo": 120,
      "instruments": {"lead": {"wave": "square"},
                      "kick": {"wave": "sine", "frequency": [150, 40], "length": 0.1}},
      "patterns": )" +
           patterns + R"(, "arrangement": )" + arrangement + "}";
}

// Has no braces, so a case can append more fields after it before closing the object.
const std::string kTone = R"("wave": "sine", "frequency": 440, "length": 0.1)";

// Compares complete messages, so a change to any wording, path or limit in the parser's errors has
// to be made here too.
TEST(RecipeErrors, EachMistakeGivesItsOneLine)
{
    struct Case {
        std::string text;
        std::string message;
    };
    // Paths count array elements from 0, but steps within notes count from 1: "H4" is the third
    // token and is reported as step 3. In the first case the text is 33 characters long, so the
    // parser stops at column 34. In the uneven section the patterns last 16, 48 and 32 steps; 16
    // divides 48 but 32 does not, while the section before it passes because 16 divides 32. In the
    // last case two sections of 64 one-bar repeats give 128 bars of 2 s, hence 256 s.
    const std::vector<Case> cases = {
        {R"({"version": 1, "kind": "effect", )", "Broken.json: not valid JSON: parse error at line 1, column "
                                                 "34: syntax error while parsing object key - "
                                                 "unexpected end of input; expected string literal"},
        {R"({"version": 1e999})", "Broken.json: not valid JSON: number overflow parsing '1e999'"},
        {R"([1, 2])", "Broken.json: expected an object, got [1,2]"},
        {R"({"kind": "effect"})", "Broken.json: version: missing, expected 1"},
        {R"({"version": "1", "kind": "effect"})",
         "Broken.json: version: expected 1, got \"1\" (this baker reads version 1 only)"},
        {R"({"version": 1})", "Broken.json: kind: missing, expected \"effect\" or \"tune\""},
        {R"({"version": 2, "kind": "effect"})",
         "Broken.json: version: expected 1, got 2 (this baker reads version 1 only)"},
        {R"({"version": 1, "kind": "song"})",
         "Broken.json: kind: expected \"effect\" or \"tune\", got \"song\""},
        {R"({"version": 1, "kind": "effect", "voices": []})",
         "Broken.json: voices: expected an array of 1 to 16 voices, got []"},
        {effectWithVoice(R"({"wave": "sqaure", "frequency": 440, "length": 0.1})"),
         "Broken.json: voices[0].wave: expected one of sine, square, triangle, saw, noise, got \"sqaure\""},
        {effectWithVoice(R"({"wave": "sine", "length": 0.1})"),
         "Broken.json: voices[0].frequency: missing, expected a number above 0 up to 11025 (Hz), or [from, "
         "to], "
         "or [from, to, seconds]"},
        {effectWithVoice(R"({"wave": "sine", "frequency": [440, 0], "length": 0.1})"),
         "Broken.json: voices[0].frequency[1]: expected a number above 0 up to 11025 (Hz), got 0"},
        {effectWithVoice(R"({"wave": "sine", "frequency": "A4", "length": 0.1})"),
         "Broken.json: voices[0].frequency: expected a number above 0 up to 11025 (Hz), or [from, to], or "
         "[from, to, seconds], got \"A4\""},
        {effectWithVoice(R"({"wave": "sine", "frequency": 440})"),
         "Broken.json: voices[0].length: missing, expected a number above 0 up to 10 (seconds)"},
        {effectWithVoice("{" + kTone + R"(, "envelope": {"attack": -1}})"),
         "Broken.json: voices[0].envelope.attack: expected a number from 0 to 10 (seconds), got -1"},
        {effectWithVoice("{" + kTone + R"(, "envelope": {"atack": 0.1}})"),
         "Broken.json: voices[0].envelope: unknown field \"atack\""},
        {effectWithVoice("{" + kTone + R"(, "bandPass": {"q": 2}})"),
         "Broken.json: voices[0].bandPass.frequency: missing, expected a number (Hz)"},
        {effectWithVoice("{" + kTone + R"(, "lowPass": 20000})"),
         "Broken.json: voices[0].lowPass: expected a number above 0 up to 11025 (Hz), got 20000"},
        {R"({"version": 1, "kind": "effect", "loop": true, "voices": [{)" + kTone + "}]}",
         "Broken.json: length: missing, expected a number above 0 up to 10 (seconds)"},
        {R"({"version": 1, "kind": "effect", "peak": 1.5, "voices": [{)" + kTone + "}]}",
         "Broken.json: peak: expected a number above 0 up to 0.891, got 1.5"},
        {R"({"version": 1, "kind": "effect", "lenght": 1, "voices": [{)" + kTone + "}]}",
         "Broken.json: unknown field \"lenght\""},
        {R"({"version": 1, "kind": "effect", "len\ngth": 1, "voices": [{)" + kTone + "}]}",
         "Broken.json: unknown field \"len\\ngth\""},
        {tuneWith(R"({"a": {"instrument": "leed", "notes": "C4 . . . . . . . . . . . . . . ."}})",
                  R"([["a"]])"),
         "Broken.json: patterns.a.instrument: unknown instrument \"leed\" (known: kick, lead)"},
        {tuneWith(R"({"a": {"instrument": "lead", "notes": "C4 . H4 . . . . . . . . . . . . ."}})",
                  R"([["a"]])"),
         "Broken.json: patterns.a.notes: step 3: expected a note like C4, F#3 or Bb2 (chords C4+E4), a hit "
         "'x', "
         "a hold '-', a rest '.' or a bar line '|', got \"H4\""},
        {tuneWith(R"({"a": {"instrument": "lead", "notes": ". - . . . . . . . . . . . . . ."}})",
                  R"([["a"]])"),
         "Broken.json: patterns.a.notes: step 2: '-' holds nothing (it must follow a note, a hit or another "
         "'-')"},
        {tuneWith(R"({"a": {"instrument": "lead", "notes": "C4 . E4 G4"}})", R"([["a"]])"),
         "Broken.json: patterns.a.notes: 4 steps, expected a whole number of bars (16 steps each)"},
        {tuneWith(R"({"a": {"instrument": "lead", "notes": "x . . . . . . . . . . . . . . ."}})",
                  R"([["a"]])"),
         "Broken.json: patterns.a.notes: step 1: the hit 'x' needs every tonal voice of instrument \"lead\" "
         "to "
         "set a frequency"},
        {tuneWith(R"({"a": {"instrument": "kick", "notes": "x . . . . . . . . . . . . . . ."}})",
                  R"([["a", "b"]])"),
         "Broken.json: arrangement[0][1]: expected the name of a pattern, got \"b\""},
        {tuneWith(R"({"bar": {"instrument": "kick", "notes": "x . . . . . . . . . . . . . . ."},
                      "three": {"instrument": "kick", "notes": ["x . . . . . . . . . . . . . . .",
                                "x . . . . . . . . . . . . . . .", "x . . . . . . . . . . . . . . ."]},
                      "two": {"instrument": "kick", "notes": "x . . . . . . . . . . . . . . . | x - . . . . . . . . . . . . . ."}})",
                  R"([["bar", "two"], ["bar", "three", "two"]])"),
         "Broken.json: arrangement[1]: pattern \"two\" (32 steps) does not repeat evenly within the "
         "section's 48 "
         "steps"},
        {tuneWith(R"({"a": {"instrument": "kick", "notes": "x . . . . . . . . . . . . . . ."}})",
                  R"([{"play": ["a"], "repeat": 0}])"),
         "Broken.json: arrangement[0].repeat: expected a whole number from 1 to 64, got 0"},
        {tuneWith(R"({"a": {"instrument": "kick", "notes": "x . . . . . . . . . . . . . . ."}})",
                  R"([{"play": ["a"], "repeat": 64}, {"play": ["a"], "repeat": 64}])"),
         "Broken.json: arrangement: the tune lasts 256 s, expected at most 120 s"},
    };
    for (const Case& c : cases) {
        const std::string message = errorOf(c.text);
        // Prints the recipe on failure, since the message alone may not tell which row broke.
        // EXPECT lets the remaining rows run.
        EXPECT_EQ(message, c.message) << c.text;
        // Also guards the table: an expected message holding a line break would pass the
        // comparison above but fail here. The "len\ngth" row exercises this, because JSON decodes
        // its escape to a real line break, which the message must show escaped again.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Covers loading from disk, where the message has no field part because there is no content to
// point into.
TEST(RecipeErrors, AMissingFileNamesItself)
{
    try {
        loadRecipe("/nonexistent/Nothing.json");
        // Reached only when loadRecipe returns normally; without it, a load that raised no error
        // would let the test pass.
        FAIL() << "no error";
    } catch (const RecipeError& error) {
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(error.what(), "/nonexistent/Nothing.json: cannot read the file");
    }
}

} // namespace
} // namespace synth
