/*
 * Breaks UTF-8 text into lines stored as byte ranges of the input, so a caller needs the same text
 * to read them back. layoutText splits at newlines and gives each paragraph to one Breaker, which
 * fits whole words greedily and measures them through TextMeasure. Each emitted line also widens
 * the shared block, while the height is set once at the end from the line count.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace eng {

// The lead byte gives the length: 0xE2 starts with the bits 1110, so 3. A stray or cut-off
// sequence counts as 1, so a caller stepping by the result moves on even through broken input. `i`
// must be below s.size().
int utf8CharLength(std::string_view s, size_t i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + size_t(n) > s.size())
        return 1;
    for (int k = 1; k < n; ++k)
        if ((byte(i + size_t(k)) & 0xC0) != 0x80)
            return 1;
    return n;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

class Breaker {
public:
    Breaker(std::string_view text, const TextMeasure& m, float maxWidth, TextBlock& out)
        : text_(text), measure_(m), maxWidth_(maxWidth), out_(out)
    {
    }

    void paragraph(size_t begin, size_t end)
    {
        // An empty paragraph still emits a line of length 0, so blank lines take up height.
        if (maxWidth_ <= 0 || begin == end) {
            emit(begin, end);
            return;
        }
        size_t pos = begin;
        for (;;) {
            pos = wrapOne(pos, end);
            // Spaces at a break belong to neither line. If nothing but spaces was left, no further
            // line is made.
            while (pos < end && isSpace(text_[pos]))
                ++pos;
            if (pos >= end)
                break;
        }
    }

private:
    float width(size_t b, size_t e) const { return measure_.width(text_.substr(b, e - b)); }

    // Emits one line starting at `start`; returns where the rest begins.
    size_t wrapOne(size_t start, size_t end)
    {
        size_t lastFit = start; // end of the longest run of whole words that fits
        size_t i = start;
        while (i < end) {
            size_t wordEnd = i;
            while (wordEnd < end && isSpace(text_[wordEnd]))
                ++wordEnd;
            while (wordEnd < end && !isSpace(text_[wordEnd]))
                ++wordEnd;
            // The whole run is measured from `start`, not word by word. At 10 px a character and a
            // width of 50, "abc de fgh" fits "abc" (30) but not "abc de" (60), so the line ends
            // after "abc".
            if (width(start, wordEnd) > maxWidth_)
                break;
            lastFit = wordEnd;
            i = wordEnd;
        }
        if (i >= end) {
            emit(start, end);
            return end;
        }
        if (lastFit > start) {
            emit(start, lastFit);
            return lastFit;
        }
        // One word wider than the line: as many whole characters as fit, at least one.
        size_t cut = start + size_t(utf8CharLength(text_, start));
        while (cut < end && !isSpace(text_[cut])) {
            size_t next = cut + size_t(utf8CharLength(text_, cut));
            if (width(start, next) > maxWidth_)
                break;
            cut = next;
        }
        emit(start, cut);
        return cut;
    }

    void emit(size_t b, size_t e)
    {
        // Trimming comes before measuring, so trailing spaces neither widen the block nor shift
        // aligned lines.
        while (e > b && isSpace(text_[e - 1]))
            --e;
        TextLine line{uint32_t(b), uint32_t(e - b), e > b ? width(b, e) : 0.0f};
        out_.width = std::max(out_.width, line.width);
        out_.lines.push_back(line);
    }

    std::string_view text_;
    const TextMeasure& measure_;
    float maxWidth_;
    TextBlock& out_;
};

} // namespace

void layoutText(std::string_view text, const TextMeasure& measure, float maxWidth, TextBlock& out)
{
    out.lines.clear();
    out.width = 0;
    out.height = 0;
    if (text.empty())
        return;
    Breaker breaker(text, measure, maxWidth, out);
    size_t begin = 0;
    // `<=` lets a final newline open one more empty line: "a\n" has size 2, begin becomes 2, and a
    // second line is emitted.
    while (begin <= text.size()) {
        size_t nl = text.find('\n', begin);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t contentEnd = end > begin && text[end - 1] == '\r' ? end - 1 : end;
        breaker.paragraph(begin, contentEnd);
        if (nl == std::string_view::npos)
            break;
        begin = nl + 1;
    }
    out.height = float(out.lines.size()) * measure.lineHeight();
}

} // namespace eng
