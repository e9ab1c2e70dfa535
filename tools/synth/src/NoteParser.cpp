/*
 * Converts note names to MIDI numbers and then to hertz, and turns pattern text into timed note
 * events. parsePatternNotes advances one step per token, and remembers which notes the latest
 * token started so that a hold can lengthen them. Working in MIDI numbers makes transposing a
 * plain addition before the conversion.
 */
#include "NoteParser.h"

#include "JsonReader.h"

#include <cmath>
#include <sstream>

namespace synth {

namespace {

constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C

double frequencyOfMidi(double midi)
{
    // MIDI note 69 is A4, and 12 semitones double the frequency: 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

std::optional<int> midiOfNote(std::string_view name)
{
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t at = 1;
    // An accidental may cross the octave: Cb4 becomes 59, the same as B3, and B#4 becomes 72, the
    // same as C5.
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one character, the octave digit, must be left. The length is tested first, so "C#"
    // is refused before name[at] is used as a digit.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
        return std::nullopt;
    }
    const int octave = name[at] - '0';
    // C4 gives (4 + 1) * 12 + 0 = 60, and A4 gives 69.
    return (octave + 1) * 12 + semitone;
}

} // namespace

std::optional<double> noteFrequency(std::string_view name)
{
    const std::optional<int> midi = midiOfNote(name);
    if (!midi) {
        return std::nullopt;
    }
    return frequencyOfMidi(*midi);
}

PatternNotes parsePatternNotes(const std::vector<std::string>& chunks, int transpose, const std::string& file,
                               const std::string& path)
{
    PatternNotes result;
    // Indices of the notes started by the latest note token; a hold extends them all.
    std::vector<std::size_t> sounding;
    for (const std::string& chunk : chunks) {
        std::istringstream tokens(chunk);
        std::string token;
        while (tokens >> token) {
            if (token == "|") {
                continue;
            }
            // Steps are stored from 0 but counted from 1 in messages.
            const int step = result.steps++;
            const std::string where = path + ": step " + std::to_string(step + 1);
            if (token == ".") {
                sounding.clear();
            } else if (token == "-") {
                if (sounding.empty()) {
                    failAt(file, where, "'-' holds nothing (it must follow a note, a hit or another '-')");
                }
                // In "C4+E4 - -" both notes end up 3 steps long.
                for (std::size_t index : sounding) {
                    ++result.notes[index].steps;
                }
            } else if (token == "x") {
                // The index is taken before the push, when the size is the position the new note
                // will get.
                sounding.assign(1, result.notes.size());
                result.notes.push_back(NoteEvent{step, 1, std::nullopt});
            } else {
                sounding.clear();
                std::size_t begin = 0;
                // The <= lets "C4+" reach an empty last name, which midiOfNote refuses. After a
                // complete last name, begin is size + 1 and the loop ends.
                while (begin <= token.size()) {
                    std::size_t end = token.find('+', begin);
                    if (end == std::string::npos) {
                        end = token.size();
                    }
                    const std::string name = token.substr(begin, end - begin);
                    const std::optional<int> midi = midiOfNote(name);
                    if (!midi) {
                        failAt(file, where,
                               "expected a note like C4, F#3 or Bb2 (chords C4+E4), a hit 'x', a hold '-', "
                               "a rest '.' or a bar line '|', got \"" +
                                   token + "\"");
                    }
                    sounding.push_back(result.notes.size());
                    result.notes.push_back(NoteEvent{step, 1, frequencyOfMidi(*midi + transpose)});
                    begin = end + 1;
                }
            }
        }
    }
    return result;
}

} // namespace synth
