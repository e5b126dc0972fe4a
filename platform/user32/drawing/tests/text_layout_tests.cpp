// DrawTextA's line layout, with every character five pixels wide.
#include <gtest/gtest.h>

#include "drawing/text_layout.h"

namespace w95 {
namespace {

// Width depends only on the character count, so a limit of 50 holds ten characters: "the quick"
// measures 45 and fits, while "the quick brown" measures 75 and must wrap.
int FivePixels(const std::string& text) {
    return static_cast<int>(text.size()) * 5;
}

struct LayoutCase {
    const char* name;
    const char* text;
    UINT format;
    int width;
    std::vector<std::string> lines;
    std::vector<int> underlines;
};

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutTest, BreaksAndMarksLinesAsDrawTextDoes) {
    const LayoutCase& layout = GetParam();
    const std::vector<TextLine> lines = LayOutText(layout.text, layout.format, layout.width, FivePixels);
    std::vector<std::string> texts;
    std::vector<int> underlines;
    for (const TextLine& line : lines) {
        texts.push_back(line.text);
        underlines.push_back(line.underline);
        // The width must be that of the text as finally shown, with prefixes taken out and any
        // ellipsis added, not that of the input.
        EXPECT_EQ(line.width, FivePixels(line.text));
    }
    EXPECT_EQ(texts, layout.lines) << layout.name;
    EXPECT_EQ(underlines, layout.underlines) << layout.name;
}

// Each row gives a name, text, format, width, the expected lines and one underline index per line,
// so both lists need the same length. An index counts characters within its own line: "&second"
// wraps to a line of its own and expects 0, though the same character is number 6 in the unwrapped
// text.
const LayoutCase kLayouts[] = {
    {"prefix", "&Help", DT_SINGLELINE, 100, {"Help"}, {0}},
    {"doubled prefix", "Save && Exit", DT_SINGLELINE, 100, {"Save & Exit"}, {-1}},
    {"prefix inside", "E&xit", DT_SINGLELINE, 100, {"Exit"}, {1}},
    {"no prefix", "&Help", DT_SINGLELINE | DT_NOPREFIX, 100, {"&Help"}, {-1}},
    {"prefix at the end", "Help&", DT_SINGLELINE, 100, {"Help"}, {-1}},
    {"line breaks", "one\r\ntwo\nthree", 0, 100, {"one", "two", "three"}, {-1, -1, -1}},
    {"single line keeps breaks", "a\nb", DT_SINGLELINE, 100, {"a\nb"}, {-1}},
    {"word wrap", "the quick brown fox", DT_WORDBREAK, 50, {"the quick", "brown fox"}, {-1, -1}},
    {"a long word stands alone",
     "a supercalifragilistic word",
     DT_WORDBREAK,
     40,
     {"a", "supercalifragilistic", "word"},
     {-1, -1, -1}},
    {"prefix follows its word", "first &second", DT_WORDBREAK, 30, {"first", "second"}, {-1, 0}},
    {"ellipsis", "C:\\Program Files\\Mendwell", DT_SINGLELINE | DT_END_ELLIPSIS, 50, {"C:\\Prog..."}, {-1}},
    {"ellipsis not needed", "short", DT_SINGLELINE | DT_END_ELLIPSIS, 50, {"short"}, {-1}},
    {"tabs", "a\tb", DT_SINGLELINE | DT_EXPANDTABS, 100, {"a       b"}, {-1}},
    {"empty", "", 0, 100, {""}, {-1}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, TextLayoutTest, ::testing::ValuesIn(kLayouts), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the names
    // must differ from one another.
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
}  // namespace w95
