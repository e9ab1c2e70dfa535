#pragma once
// Line breaking of UTF-8 text, independent of any drawing: the lines of a text for a font and a
// width, and the size of the block. Lines break at '\n' and, when a width is given, at spaces; a
// word wider than the line breaks between characters, never inside a UTF-8 sequence.
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

// Measures text in pixels (a font at one size, or a fixed width in tests).
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float width(std::string_view utf8) const = 0;
    // Distance from one baseline to the next.
    virtual float lineHeight() const = 0;
};

struct TextLine {
    uint32_t begin = 0;  // byte offset into the text
    uint32_t length = 0; // bytes, trailing spaces excluded
    float width = 0;     // pixels
};

struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0;  // the widest line, pixels
    float height = 0; // lines × line height, pixels

    std::string_view line(std::string_view text, size_t i) const
    {
        return text.substr(lines[i].begin, lines[i].length);
    }
};

// Fills `out` with the lines of `text`, each at most `maxWidth` pixels wide where a break allows it
// (`maxWidth` <= 0: break at '\n' only). A line holds at least one character. Reuses out's storage.
void layoutText(std::string_view text, const TextMeasure& measure, float maxWidth, TextBlock& out);

// Bytes of the UTF-8 character at `i` (1 for a byte that does not start a valid sequence).
int utf8CharLength(std::string_view s, size_t i);

} // namespace eng
