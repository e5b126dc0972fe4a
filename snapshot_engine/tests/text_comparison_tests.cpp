// The text viewer's line comparison, phase by phase, and the date and time texts.
#include <string>
#include <vector>

#include "dos_date_time_text.h"
#include "text_comparison.h"
#include "gtest/gtest.h"

namespace {

// Holds one listed line with its kind first, so that expected lists read as {S, "text"}. The
// defaulted equality compares kind and text, which lets whole vectors be checked with a single
// EXPECT_EQ.
struct Line {
    DWORD kind;
    std::string text;
    bool operator==(const Line&) const = default;
};

// PrintToString quotes the text and escapes its control characters, so a missing carriage return
// or line feed shows up in a failure message.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << line.kind << ":" << testing::PrintToString(line.text);
}

// Runs the comparison, checks its return value and converts the list to Line values. The check
// does not stop the test, so the list is still returned for the caller's own check when the result
// is wrong.
std::vector<Line> Compare(const std::string& oldText, const std::string& newText, int expectedResult = 1) {
    std::vector<TEXT_COMPARE_LINE> lines;
    EXPECT_EQ(CompareTextLines(oldText, newText, lines), expectedResult);
    std::vector<Line> result;
    for (const auto& line : lines) result.push_back({line.dwKind, line.strText});
    return result;
}

constexpr DWORD S = TEXT_LINE_SAME, A = TEXT_LINE_ADDED, R = TEXT_LINE_REMOVED;

struct ComparisonCase {
    const char* name;
    std::string oldText;
    std::string newText;
    std::vector<Line> expected;
};

// Covers the matching head, the exact search after it and the placing of removed runs. For old a,
// x, b, y, c and new a, b, Z, c, the head takes a, then b and c are found further on and Z is not.
// The unused lines x and y are not neighbours, so they form two runs: x goes before Z, the one
// added line, and y comes last.
TEST(TextComparison, ListsEveryLineWithItsKind) {
    const ComparisonCase cases[] = {
        {"identical texts",
         "[boot]\r\nshell=Explorer.exe\r\n",
         "[boot]\r\nshell=Explorer.exe\r\n",
         {{S, "[boot]\r\n"}, {S, "shell=Explorer.exe\r\n"}}},
        {"a line inserted in the middle",
         "a\r\nb\r\nc\r\n",
         "a\r\nx\r\nb\r\nc\r\n",
         {{S, "a\r\n"}, {A, "x\r\n"}, {S, "b\r\n"}, {S, "c\r\n"}}},
        {"a changed line: the old one just before the new one",
         "[s]\r\na=1\r\nb=1\r\n",
         "[s]\r\na=2\r\nb=1\r\n",
         {{S, "[s]\r\n"}, {R, "a=1\r\n"}, {A, "a=2\r\n"}, {S, "b=1\r\n"}}},
        {"each changed line: its old line just before its new one",
         "[s]\r\na=1\r\nb\r\nc=1\r\n",
         "[s]\r\na=2\r\nb\r\nc=2\r\n",
         {{S, "[s]\r\n"}, {R, "a=1\r\n"}, {A, "a=2\r\n"}, {S, "b\r\n"}, {R, "c=1\r\n"}, {A, "c=2\r\n"}}},
        {"removed runs beyond the added lines come last",
         "a\r\nx\r\nb\r\ny\r\nc\r\n",
         "a\r\nb\r\nZ\r\nc\r\n",
         {{S, "a\r\n"}, {S, "b\r\n"}, {R, "x\r\n"}, {A, "Z\r\n"}, {S, "c\r\n"}, {R, "y\r\n"}}},
        {"lines deleted at the end come last",
         "a\r\nb\r\nc\r\nd\r\n",
         "a\r\nb\r\n",
         {{S, "a\r\n"}, {S, "b\r\n"}, {R, "c\r\n"}, {R, "d\r\n"}}},
        {"a deleted line in the middle", "a\r\nb\r\nc\r\n", "a\r\nc\r\n", {{S, "a\r\n"}, {S, "c\r\n"}, {R, "b\r\n"}}},
        {"a case change after the first character is the same line in the head",
         "Key=Value\r\nb\r\n",
         "KEY=VALUE\r\nb\r\n",
         {{S, "KEY=VALUE\r\n"}, {S, "b\r\n"}}},
        {"a case change of the first character is a change",
         "key=1\r\n",
         "Key=1\r\n",
         {{R, "key=1\r\n"}, {A, "Key=1\r\n"}}},
        {"a case change once the head has ended is a change",
         "a=1\r\nKey=x\r\n",
         "a=2\r\nKEY=x\r\n",
         {{R, "a=1\r\n"}, {R, "Key=x\r\n"}, {A, "a=2\r\n"}, {A, "KEY=x\r\n"}}},
        {"bare line feeds: compared up to the empty line",
         "a\nb\n\nold tail\n",
         "a\nb\n\nnew tail\n",
         {{S, "a\n"}, {S, "b\n"}}},
        {"a line without its line feed at the end", "a\r\nb", "a\r\nb", {{S, "a\r\n"}, {S, "b"}}},
        {"the text ends at its first NUL", std::string("a\r\n\0b\r\n", 6), "a\r\n", {{S, "a\r\n"}}},
        {"only added lines after an exhausted old text",
         "a\r\n",
         "a\r\nb\r\nc\r\n",
         {{S, "a\r\n"}, {A, "b\r\n"}, {A, "c\r\n"}}},
        {"a repeated line is matched once",
         "x\r\ny\r\n",
         "z\r\ny\r\ny\r\n",
         {{R, "x\r\n"}, {A, "z\r\n"}, {S, "y\r\n"}, {A, "y\r\n"}}},
    };
    // The case name identifies the failing row, and the loop goes on to the remaining cases after
    // a failure.
    for (const ComparisonCase& c : cases) EXPECT_EQ(Compare(c.oldText, c.newText), c.expected) << c.name;
}

// A piece is up to 597 characters other than a line feed plus one more character, hence 598.
TEST(TextComparison, OverlongLinesComeInPiecesOf598Characters) {
    const std::string longLine = std::string(1000, 'x') + "\r\n";
    auto lines = Compare("a\r\n" + longLine, "a\r\n" + longLine);
    // This has to stop the test on failure, because the lines below index elements 1 and 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], (Line{S, std::string(598, 'x')}));
    // 1000 - 598 leaves 402 letters. The carriage return counts as an ordinary character, and the
    // line feed is the extra one that closes the piece.
    EXPECT_EQ(lines[2], (Line{S, std::string(402, 'x') + "\r\n"}));
    // A piece that ends just before its line feed leaves that line feed at the start of
    // the next piece, which ends the text.
    auto cut = Compare(std::string(598, 'y') + "\nrest\n", std::string(598, 'y') + "\nother\n");
    // Reading stops at that leading line feed in both texts, so the differing "rest" and "other"
    // are never compared.
    EXPECT_EQ(cut, (std::vector<Line>{{S, std::string(598, 'y')}}));
}

// The third case has text, but it starts with a line feed, which ends reading before any piece is
// made.
TEST(TextComparison, TextWithoutAFirstLineGivesNoList) {
    EXPECT_TRUE(Compare("", "a\r\n", 0).empty());
    EXPECT_TRUE(Compare("a\r\n", "", 0).empty());
    EXPECT_TRUE(Compare("\nb\n", "b\n", 0).empty());
}

// The time word holds the hour in its top five bits and the minutes in the next six. 0x7A00 gives
// hour 15 and minute 16, shown as 03:16 PM; hours 0 and 12 both show as 12.
TEST(DosDateTimeText, ShowsMonthDayYearAndATwelveHourClock) {
    struct {
        WORD wTime;
        const char* text;
    } const times[] = {
        {0x6000, "12:00 PM"}, {0x0000, "12:00 AM"}, {0x5F60, "11:59 AM"}, {0x7A00, "03:16 PM"}, {0xBF60, "11:59 PM"}};
    char text[DOS_TIME_TEXT_CHARS];
    for (const auto& t : times) {
        FormatDosTimeText(t.wTime, text);
        EXPECT_STREQ(text, t.text) << std::hex << t.wTime;
    }
    // The date word holds years since 1980 in seven bits, then four bits of month and five of day:
    // 18, 3 and 15 here.
    FormatDosDateText(0x246F, text);
    EXPECT_STREQ(text, "03/15/1998");
    // Year 0, month 1 and day 1 make the earliest valid date.
    FormatDosDateText(0x0021, text);
    EXPECT_STREQ(text, "01/01/1980");
}

}  // namespace
