/*
 * Pins down what parseSpriteSource accepts and how it words its refusals. One good sheet is
 * checked in detail, two short texts cover pivots and line endings, and a table of broken texts
 * runs through a single loop. Expected line numbers are counted through the texts, so inserting a
 * line into one of them means updating the numbers that follow from it.
 */
#include "SpriteSource.h"

#include <gtest/gtest.h>

namespace spritebake {
namespace {

// Mixes the optional parts of the format: whole-line and trailing comments, blank lines, indented
// rows, a colour with alpha, a pivot in pixels, a tile and a mirrored frame.
constexpr const char* kGood = R"(# a small test sheet
version 1

palette
  k 102030      # outline
  r ff0000
  g 00ff0080    # half-transparent green

frame stand_0
..k..
.krk.
kgggk

frame tall
pivot 1 2
k.
kr
kr
kg

tile floor
  rr
  gg

frame floor_flipped
mirror tall
)";

TEST(SpriteSource, ReadsFramesPixelsAndPivots)
{
    std::string error;
    const auto sheet = parseSpriteSource(kGood, "good.sprite", "good", &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->stem, "good");
    ASSERT_EQ(sheet->frames.size(), 4u);

    const SpriteFrame& stand = sheet->frames[0];
    EXPECT_EQ(stand.name, "stand_0");
    // Comment and blank lines count too: the header is the ninth line of kGood.
    EXPECT_EQ(stand.line, 9);
    EXPECT_EQ(stand.image.width, 5);
    EXPECT_EQ(stand.image.height, 3);
    // '.' needs no palette entry. Row 0 is the top row as drawn, whereas pivots are measured from
    // the bottom.
    EXPECT_EQ(stand.image.at(0, 0), (Rgba{0, 0, 0, 0}));
    // A six-digit colour is opaque; the eight-digit one checked below carries its own alpha of 80.
    EXPECT_EQ(stand.image.at(2, 0), (Rgba{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(stand.image.at(2, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(stand.image.at(1, 2), (Rgba{0, 255, 0, 0x80}));
    // Figures stand on their bottom-centre unless told otherwise.
    EXPECT_DOUBLE_EQ(stand.pivotX, 0.5);
    EXPECT_DOUBLE_EQ(stand.pivotY, 0.0);

    const SpriteFrame& tall = sheet->frames[1];
    EXPECT_DOUBLE_EQ(tall.pivotX, 0.5); // 1 px of 2
    EXPECT_DOUBLE_EQ(tall.pivotY, 0.5); // 2 px of 4, from the bottom

    const SpriteFrame& floor = sheet->frames[2];
    // The tile's rows are indented by two spaces, so a width of 2 shows that the indentation is
    // not read as pixels.
    EXPECT_EQ(floor.image.width, 2);
    EXPECT_DOUBLE_EQ(floor.pivotX, 0.5); // tiles are centred
    EXPECT_DOUBLE_EQ(floor.pivotY, 0.5);

    const SpriteFrame& mirrored = sheet->frames[3];
    ASSERT_EQ(mirrored.image.width, 2);
    ASSERT_EQ(mirrored.image.height, 4);
    // Mirroring swaps columns and keeps rows: in a frame 2 wide, column 0 moves to column 1, so
    // the r in the second row moves from column 1 to column 0.
    EXPECT_EQ(mirrored.image.at(1, 0), tall.image.at(0, 0));
    EXPECT_EQ(mirrored.image.at(0, 1), tall.image.at(1, 1));
    // A centred pivot is its own mirror image, 1 - 0.5.
    EXPECT_DOUBLE_EQ(mirrored.pivotX, 0.5);
}

TEST(SpriteSource, FileWidePivotAppliesToFramesButNotTiles)
{
    const char* text =
        "version 1\npivot center\npalette\nk 000000\nframe a\nkk\ntile b\nkk\nframe c\npivot top-left\nk\n";
    std::string error;
    const auto sheet = parseSpriteSource(text, "p.sprite", "p", &error);
    ASSERT_TRUE(sheet) << error;
    // Frame a has no pivot of its own and takes the file-wide "center"; without that line its
    // pivotY would be 0.
    EXPECT_DOUBLE_EQ(sheet->frames[0].pivotY, 0.5);
    EXPECT_DOUBLE_EQ(sheet->frames[1].pivotY, 0.5);
    // A frame's own pivot wins over the file-wide one. top-left becomes 0, 1 because y runs
    // upwards.
    EXPECT_DOUBLE_EQ(sheet->frames[2].pivotX, 0.0);
    EXPECT_DOUBLE_EQ(sheet->frames[2].pivotY, 1.0);
}

// One broken text with the line and the message part it must produce; `what` only labels a
// failure.
struct BrokenCase {
    const char* what;
    const char* text;
    // Counted from 1. When something is missing at the end of the text this is the last line, as
    // in "no frames"; for a frame without rows it is the frame's header, even if a later line
    // gives it away.
    int line;
    const char* expected; // part of the message
};

const BrokenCase kBroken[] = {
    {"empty", "", 1, "expected 'version 1'"},
    {"no version", "palette\nk 000000\nframe a\nk\n", 1, "expected 'version 1' as the first line"},
    {"future version", "version 2\n", 1, "version 2 is not supported"},
    {"no palette", "version 1\nframe a\nk\n", 2, "a frame before the palette"},
    {"only a header", "version 1\n", 1, "no palette"},
    {"no frames", "version 1\npalette\nk 000000\n", 3, "no frames"},
    {"unknown palette character", "version 1\npalette\nk 000000\nframe a\nkk\nkq\n", 6,
     "column 2: 'q' is not in the palette"},
    {"non-ASCII character", "version 1\npalette\nk 000000\nframe a\nk\xc3\xa9\n", 5,
     "byte 0xc3 is not in the palette"},
    {"row too short", "version 1\npalette\nk 000000\nframe a\nkkk\nkkk\nkk\n", 7,
     "row is 2 pixels wide: expected 3 like the first row of frame 'a' (line 5)"},
    {"row too wide", "version 1\npalette\nk 000000\nframe a\nk\nkk\n", 6, "row is 2 pixels wide: expected 1"},
    {"duplicate frame", "version 1\npalette\nk 000000\nframe a\nk\n\nframe a\nk\n", 7,
     "frame 'a' is defined twice (first on line 4)"},
    {"duplicate palette character", "version 1\npalette\nk 000000\nk ffffff\n", 4, "'k' is defined twice"},
    {"bad colour", "version 1\npalette\nk 00zz00\n", 3, "bad colour '00zz00': expected RRGGBB or RRGGBBAA"},
    {"short colour", "version 1\npalette\nk fff\n", 3, "expected RRGGBB or RRGGBBAA"},
    {"dot redefined", "version 1\npalette\n. 000000\n", 3, "'.' is always transparent"},
    {"palette entry without colour", "version 1\npalette\nk\n", 3, "bad palette entry"},
    {"second palette", "version 1\npalette\nk 000000\npalette\n", 4, "a second palette"},
    {"frame without rows", "version 1\npalette\nk 000000\nframe a\nframe b\nk\n", 4, "frame 'a' has no rows"},
    {"last frame without rows", "version 1\npalette\nk 000000\nframe a\n", 4, "frame 'a' has no rows"},
    {"bad frame name", "version 1\npalette\nk 000000\nframe a/b\nk\n", 4, "expected 'frame NAME'"},
    {"bad pivot name", "version 1\npalette\nk 000000\nframe a\npivot middle\nk\n", 5, "bad pivot"},
    {"bad pivot number", "version 1\npalette\nk 000000\nframe a\npivot 1 x\nk\n", 5, "bad pivot"},
    {"two pivots", "version 1\npalette\nk 000000\nframe a\npivot center\npivot top\nk\n", 6,
     "a second pivot"},
    {"mirror of unknown frame", "version 1\npalette\nk 000000\nframe a\nmirror b\n", 5,
     "'b' is not an earlier frame"},
    {"rows after a mirror", "version 1\npalette\nk 000000\nframe a\nk\nframe b\nmirror a\nk\n", 8,
     "frame 'b' is a mirror"},
    {"unknown directive", "version 1\npalette\nk 000000\nframe a\nk\nscale 2\n", 6, "unexpected 'scale'"},
    {"header junk", "version 1\ncolours\n", 2, "expected 'palette' or 'pivot'"},
};

TEST(SpriteSource, BrokenSourcesFailWithOneLineNamingFileAndLine)
{
    for (const BrokenCase& c : kBroken) {
        // Adds the case's label to each failure below, since all the cases share the same checks.
        SCOPED_TRACE(c.what);
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // checks.
        std::string error;
        const auto sheet = parseSpriteSource(c.text, "art/broken.sprite", "broken", &error);
        // EXPECT rather than ASSERT lets the remaining cases run after one fails.
        EXPECT_FALSE(sheet);
        const std::string prefix = "art/broken.sprite:" + std::to_string(c.line) + ": ";
        // Found at position 0 means the message starts with the file and line.
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SpriteSource, WindowsLineEndingsAndIndentedRowsRead)
{
    const char* text = "version 1\r\npalette\r\n  k 000000\r\nframe a\r\n    kk\r\n    k.\r\n";
    std::string error;
    const auto sheet = parseSpriteSource(text, "crlf.sprite", "crlf", &error);
    ASSERT_TRUE(sheet) << error;
    // A carriage return kept in the row would make it three characters wide instead of two.
    EXPECT_EQ(sheet->frames[0].image.width, 2);
    EXPECT_EQ(sheet->frames[0].image.height, 2);
    // The last pixel of the last row is '.', so its alpha is 0.
    EXPECT_EQ(sheet->frames[0].image.at(1, 1).a, 0);
}

} // namespace
} // namespace spritebake
