/*
 * Turns the text of one sprite source into a sheet of named frames with pixels and normalised
 * pivots. The parser goes line by line, and the current section decides how a line is read:
 * header, palette or frames. A frame is gathered in pending_ and joins the sheet only when the
 * next 'frame' or 'tile' line, or the end of the text, calls finishFrame. The first failure is
 * stored and stops the loop, so the caller gets either a whole sheet or one message.
 */
#include "SpriteSource.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <map>

namespace spritebake {
namespace {

constexpr int kSupportedVersion = 1;
constexpr int kMaxFrameSize = 512;
constexpr char kTransparent = '.';

// A pivot as written: named pivots are already normalised, numeric ones are in pixels from the
// bottom-left corner and need the frame's size.
struct PivotValue {
    bool inPixels = false;
    double x = 0.5;
    double y = 0.0;
};

// A frame as gathered so far. Its pixels come from rows or from mirrorOf, never both, and the
// pivot stays as written because a pivot in pixels can only be normalised once the size is known.
struct PendingFrame {
    std::string name;
    int line = 0;
    bool isTile = false;
    // Empty until the frame has a 'pivot' line of its own; finishFrame then picks the fallback.
    std::optional<PivotValue> pivot;
    std::string mirrorOf;
    int firstRowLine = 0;
    std::vector<std::string> rows;
};

// Dropping '\r' as well lets files with Windows line ends parse the same. The result is a view
// into the argument, and a blank line gives an empty one.
std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The words are views into s, so the source text has to outlive them. Runs of blanks produce no
// empty words.
std::vector<std::string_view> splitWords(std::string_view s)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(s.substr(start, i - start));
        }
    }
    return words;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Only 6 or 8 digits get past the size check, so hex[i + 1] is always in range.
std::optional<Rgba> parseHexColour(std::string_view hex)
{
    if (hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    // Six digits leave the alpha at this 255, while eight overwrite it: 40a04880 gives 64, 160, 72
    // and alpha 128.
    std::array<std::uint8_t, 4> c{0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        c[i / 2] = std::uint8_t(hi * 16 + lo);
    }
    return Rgba{c[0], c[1], c[2], c[3]};
}

std::optional<double> parseNumber(std::string_view s)
{
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole word has to be consumed: "2x" stops at the 'x' and is refused. from_chars also
    // ignores the locale, so the decimal sign is a point everywhere.
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// words[0] is the keyword itself, so two words mean a named pivot and three mean x and y in
// pixels.
std::optional<PivotValue> parsePivot(const std::vector<std::string_view>& words)
{
    // Here y grows upwards, with top at 1.0, although image rows are counted downwards.
    static const std::map<std::string_view, std::pair<double, double>> kNamed = {
        {"bottom", {0.5, 0.0}},       {"center", {0.5, 0.5}},   {"top", {0.5, 1.0}},
        {"left", {0.0, 0.5}},         {"right", {1.0, 0.5}},    {"bottom-left", {0.0, 0.0}},
        {"bottom-right", {1.0, 0.0}}, {"top-left", {0.0, 1.0}}, {"top-right", {1.0, 1.0}},
    };
    if (words.size() == 2) {
        const auto it = kNamed.find(words[1]);
        if (it == kNamed.end()) {
            return std::nullopt;
        }
        return PivotValue{false, it->second.first, it->second.second};
    }
    if (words.size() == 3) {
        const auto x = parseNumber(words[1]);
        const auto y = parseNumber(words[2]);
        if (!x || !y) {
            return std::nullopt;
        }
        return PivotValue{true, *x, *y};
    }
    return std::nullopt;
}

std::string describeChar(char c)
{
    // Where char is signed, a byte above 127 would be negative and index kHex out of bounds. With
    // the cast, such a byte comes out as, for instance, "byte 0xc3".
    const auto u = static_cast<unsigned char>(c);
    if (u >= 33 && u <= 126) {
        return std::string("'") + c + "'";
    }
    static const char* kHex = "0123456789abcdef";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

// Holds the state of a single parse; run moves the sheet out, so an object serves one text only.
// While ok_ holds, being in the Frames section between lines means that pending_ is set, and
// parseFrameLine and addRow rely on that when they dereference it.
class Parser {
public:
    Parser(std::string_view fileName, std::string_view stem) : fileName_(fileName) { sheet_.stem = stem; }

    std::optional<SpriteSheet> run(std::string_view text, std::string* error)
    {
        int lineNo = 0;
        std::size_t pos = 0;
        // ok_ is tested before each line, so nothing is read after the first error. A final
        // newline adds no extra line, since pos then equals the text size.
        while (pos < text.size() && ok_) {
            const std::size_t nl = text.find('\n', pos);
            const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
            ++lineNo;
            parseLine(text.substr(pos, end - pos), lineNo);
            if (nl == std::string_view::npos) {
                break;
            }
            pos = nl + 1;
        }
        if (ok_) {
            // No further header follows the last frame, so it is closed here. This has to come
            // before the check for a sheet without frames.
            finishFrame();
        }
        if (ok_ && !hasVersion_) {
            fail(1, "the source is empty: expected 'version 1' as its first line");
        } else if (ok_ && sheet_.frames.empty()) {
            fail(lineNo, hasPalette_ ? "the source has no frames: expected 'frame NAME' or 'tile NAME'"
                                     : "the source has no palette: expected 'palette' and its colours");
        }
        if (!ok_) {
            if (error) {
                *error = error_;
            }
            return std::nullopt;
        }
        return std::move(sheet_);
    }

private:
    enum class Section { Header, Palette, Frames };

    void fail(int line, const std::string& message)
    {
        // The first failure wins and later calls change nothing, so the message names the earliest
        // problem found.
        if (ok_) {
            error_ = std::string(fileName_) + ":" + std::to_string(line) + ": " + message;
            ok_ = false;
        }
    }

    void parseLine(std::string_view raw, int lineNo)
    {
        // The comment is cut before the line is split, so '#' can never serve as a palette
        // character or a pixel, printable though it is.
        const std::size_t hash = raw.find('#');
        const std::string_view line = trim(hash == std::string_view::npos ? raw : raw.substr(0, hash));
        if (line.empty()) {
            return;
        }
        const auto words = splitWords(line);
        if (!hasVersion_) {
            parseVersion(words, lineNo);
            return;
        }
        const std::string_view key = words[0];
        // Tested ahead of the section, because these lines end the header, the palette or the
        // previous frame alike.
        if (key == "frame" || key == "tile") {
            startFrame(words, lineNo);
            return;
        }
        switch (section_) {
        case Section::Header:
            parseHeaderLine(words, lineNo);
            break;
        case Section::Palette:
            parsePaletteLine(words, lineNo);
            break;
        case Section::Frames:
            parseFrameLine(words, lineNo);
            break;
        }
    }

    void parseVersion(const std::vector<std::string_view>& words, int lineNo)
    {
        if (words.size() != 2 || words[0] != "version") {
            fail(lineNo, "expected 'version 1' as the first line");
            return;
        }
        const auto v = parseNumber(words[1]);
        // The comparison is numeric, so "1.0" is accepted like "1".
        if (!v || *v != kSupportedVersion) {
            fail(lineNo, "version " + std::string(words[1]) + " is not supported: expected version 1");
            return;
        }
        hasVersion_ = true;
    }

    void parseHeaderLine(const std::vector<std::string_view>& words, int lineNo)
    {
        if (words.size() == 1 && words[0] == "palette") {
            if (hasPalette_) {
                fail(lineNo, "a second palette: expected one palette per source");
                return;
            }
            hasPalette_ = true;
            section_ = Section::Palette;
            return;
        }
        if (words[0] == "pivot") {
            parseDefaultPivot(words, lineNo);
            return;
        }
        fail(lineNo,
             "unexpected '" + std::string(words[0]) + "': expected 'palette' or 'pivot' before the frames");
    }

    // A repeated line replaces the earlier default. Once a frame has started, 'pivot' lines belong
    // to that frame and the sections never go back, so one default holds for the entire sheet.
    void parseDefaultPivot(const std::vector<std::string_view>& words, int lineNo)
    {
        const auto pivot = parsePivot(words);
        if (!pivot) {
            fail(lineNo, "bad pivot: expected a name (bottom, center, top, left, right, bottom-left, ...) "
                         "or two numbers in pixels from the bottom-left corner");
            return;
        }
        defaultPivot_ = *pivot;
    }

    void parsePaletteLine(const std::vector<std::string_view>& words, int lineNo)
    {
        if (words[0] == "palette") {
            fail(lineNo, "a second palette: expected one palette per source");
            return;
        }
        // Cannot clash with a colour entry, whose first word is a single character.
        if (words[0] == "pivot") {
            parseDefaultPivot(words, lineNo);
            return;
        }
        if (words.size() != 2 || words[0].size() != 1) {
            fail(lineNo,
                 "bad palette entry: expected one character and a colour, like 'k 3b1c1a' or 'g 40a04880'");
            return;
        }
        const char c = words[0][0];
        if (c == kTransparent) {
            fail(lineNo, "'.' is always transparent: expected another character for this colour");
            return;
        }
        if (static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126) {
            fail(lineNo, "palette characters must be printable ASCII");
            return;
        }
        // The slot stays empty until its colour has parsed, so a filled one means the character
        // was defined before.
        auto& slot = palette_[static_cast<unsigned char>(c)];
        if (slot) {
            fail(lineNo,
                 std::string("palette character '") + c + "' is defined twice: expected each character once");
            return;
        }
        const auto colour = parseHexColour(words[1]);
        if (!colour) {
            fail(lineNo, "bad colour '" + std::string(words[1]) + "': expected RRGGBB or RRGGBBAA in hex");
            return;
        }
        slot = *colour;
    }

    void startFrame(const std::vector<std::string_view>& words, int lineNo)
    {
        // The previous frame is closed first so that its own errors are reported ahead of this
        // line's, and so that a 'mirror' in the new frame can find it in the sheet.
        finishFrame();
        if (!ok_) {
            return;
        }
        if (!hasPalette_) {
            fail(lineNo, "a frame before the palette: expected 'palette' and its colours first");
            return;
        }
        if (words.size() != 2 || !isValidSpriteName(words[1])) {
            fail(lineNo,
                 "expected '" + std::string(words[0]) + " NAME' with a name of letters, digits, '_' or '-'");
            return;
        }
        const std::string name(words[1]);
        const auto seen = frameLines_.find(name);
        if (seen != frameLines_.end()) {
            fail(lineNo, "frame '" + name + "' is defined twice (first on line " +
                             std::to_string(seen->second) + "): expected unique frame names");
            return;
        }
        // Recorded at the header rather than on completion, which gives the duplicate message its
        // line number.
        frameLines_[name] = lineNo;
        section_ = Section::Frames;
        pending_ = PendingFrame{};
        pending_->name = name;
        pending_->line = lineNo;
        pending_->isTile = words[0] == "tile";
    }

    void parseFrameLine(const std::vector<std::string_view>& words, int lineNo)
    {
        // A line of one word is a row of pixels. The keywords below take arguments, so the word
        // count tells the two apart, and a row cannot contain blanks.
        if (words.size() == 1) {
            addRow(words[0], lineNo);
            return;
        }
        if (words[0] == "pivot") {
            if (pending_->pivot) {
                fail(lineNo, "a second pivot for frame '" + pending_->name + "': expected one");
                return;
            }
            pending_->pivot = parsePivot(words);
            if (!pending_->pivot) {
                fail(lineNo,
                     "bad pivot: expected a name (bottom, center, top, left, right, bottom-left, ...) "
                     "or two numbers in pixels from the bottom-left corner");
            }
            return;
        }
        if (words[0] == "mirror") {
            if (words.size() != 2) {
                fail(lineNo, "expected 'mirror NAME' naming an earlier frame of this source");
                return;
            }
            // Refuses a mirror after rows and also a second mirror; addRow guards the opposite
            // order.
            if (!pending_->rows.empty() || !pending_->mirrorOf.empty()) {
                fail(lineNo,
                     "frame '" + pending_->name + "' already has pixels: expected either rows or one mirror");
                return;
            }
            const std::string other(words[1]);
            // Only finished frames are searched, so a frame cannot mirror itself while it is still
            // pending. finishFrame depends on this check when it dereferences the lookup.
            if (findFrame(other) == nullptr) {
                fail(lineNo,
                     "'" + other + "' is not an earlier frame of this source: expected 'mirror NAME' of one");
                return;
            }
            pending_->mirrorOf = other;
            return;
        }
        fail(lineNo,
             "unexpected '" + std::string(words[0]) +
                 "': expected a row of palette characters (no spaces), 'pivot', 'mirror', 'frame' or 'tile'");
    }

    void addRow(std::string_view row, int lineNo)
    {
        if (!pending_->mirrorOf.empty()) {
            fail(lineNo, "frame '" + pending_->name + "' is a mirror: expected no rows of its own");
            return;
        }
        // Columns in the message count from 1 at the first non-blank character, because the line
        // arrives trimmed.
        for (std::size_t i = 0; i < row.size(); ++i) {
            const char c = row[i];
            if (c != kTransparent && !palette_[static_cast<unsigned char>(c)]) {
                fail(lineNo, "column " + std::to_string(i + 1) + ": " + describeChar(c) +
                                 " is not in the palette: expected '.' or a palette character");
                return;
            }
        }
        if (pending_->rows.empty()) {
            pending_->firstRowLine = lineNo;
        } else if (row.size() != pending_->rows.front().size()) {
            fail(lineNo, "row is " + std::to_string(row.size()) + " pixels wide: expected " +
                             std::to_string(pending_->rows.front().size()) +
                             " like the first row of frame '" + pending_->name + "' (line " +
                             std::to_string(pending_->firstRowLine) + ")");
            return;
        }
        // rows does not include this row yet, so the 512th is still accepted and the 513th
        // refused. A width of exactly 512 passes too.
        if (row.size() > std::size_t(kMaxFrameSize) || pending_->rows.size() >= std::size_t(kMaxFrameSize)) {
            fail(lineNo, "frame '" + pending_->name + "' is too large: expected at most " +
                             std::to_string(kMaxFrameSize) + " pixels a side");
            return;
        }
        pending_->rows.emplace_back(row);
    }

    // The pointer leads into sheet_.frames and may dangle after the next push_back, so use it
    // before adding a frame.
    const SpriteFrame* findFrame(const std::string& name) const
    {
        for (const auto& f : sheet_.frames) {
            if (f.name == name) {
                return &f;
            }
        }
        return nullptr;
    }

    void finishFrame()
    {
        if (!pending_) {
            return;
        }
        // Moved out and reset at once, so nothing stays pending whichever way this method returns.
        PendingFrame p = std::move(*pending_);
        pending_.reset();
        SpriteFrame frame;
        frame.name = p.name;
        frame.line = p.line;
        // A tile starts from its centre and ignores the sheet's default pivot.
        PivotValue pivot = p.isTile ? PivotValue{false, 0.5, 0.5} : defaultPivot_;
        if (!p.mirrorOf.empty()) {
            const SpriteFrame& source = *findFrame(p.mirrorOf);
            frame.image = Image(source.image.width, source.image.height);
            for (int y = 0; y < source.image.height; ++y) {
                for (int x = 0; x < source.image.width; ++x) {
                    // Flips left to right: in a frame 4 wide, column 0 lands in column 3 and
                    // column 1 in column 2.
                    frame.image.at(source.image.width - 1 - x, y) = source.image.at(x, y);
                }
            }
            // The source's pivot is already normalised, so it is reflected in x only: 0.25 becomes
            // 0.75. This replaces both the tile centre and the default.
            pivot = PivotValue{false, 1.0 - source.pivotX, source.pivotY};
        } else {
            if (p.rows.empty()) {
                fail(p.line, "frame '" + p.name +
                                 "' has no rows: expected rows of palette characters or 'mirror NAME'");
                return;
            }
            frame.image = Image(int(p.rows.front().size()), int(p.rows.size()));
            for (int y = 0; y < frame.image.height; ++y) {
                for (int x = 0; x < frame.image.width; ++x) {
                    const char c = p.rows[std::size_t(y)][std::size_t(x)];
                    // addRow has checked each character against the palette, so the slot
                    // dereferenced here is filled.
                    frame.image.at(x, y) =
                        c == kTransparent ? Rgba{} : *palette_[static_cast<unsigned char>(c)];
                }
            }
        }
        // The frame's own pivot beats the fallbacks. On a mirror it applies as written, measured
        // in the flipped picture.
        if (p.pivot) {
            pivot = *p.pivot;
        }
        if (pivot.inPixels) {
            // In a frame 16 wide and 24 high, "pivot 8 6" becomes 0.5 and 0.25. The sizes are at
            // least 1 because a row is a non-empty word. No range is enforced, so a pivot outside
            // the frame is kept.
            frame.pivotX = pivot.x / frame.image.width;
            frame.pivotY = pivot.y / frame.image.height;
        } else {
            frame.pivotX = pivot.x;
            frame.pivotY = pivot.y;
        }
        sheet_.frames.push_back(std::move(frame));
    }

    // A view of the caller's string, which must outlive the parser.
    std::string_view fileName_;
    SpriteSheet sheet_;
    bool ok_ = true;
    std::string error_;
    bool hasVersion_ = false;
    bool hasPalette_ = false;
    Section section_ = Section::Header;
    // Indexed by the character as an unsigned byte, so 256 entries cover each possible value; an
    // empty entry is an undefined character.
    std::array<std::optional<Rgba>, 256> palette_{};
    PivotValue defaultPivot_{};
    std::optional<PendingFrame> pending_;
    // Maps each name to its header line, including the pending frame that findFrame cannot see
    // yet.
    std::map<std::string, int> frameLines_;
};

} // namespace

// Serves both file stems and frame names. Keeping '/' out means the joined "stem/frame" name
// splits in only one way, and the explicit ranges make the result independent of the locale.
bool isValidSpriteName(std::string_view name)
{
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::optional<SpriteSheet> parseSpriteSource(std::string_view text, std::string_view fileName,
                                             std::string_view stem, std::string* error)
{
    // A new Parser for each call means no palette, pivot or error carries over between sources.
    return Parser(fileName, stem).run(text, error);
}

} // namespace spritebake
