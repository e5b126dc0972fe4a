/*
 * Checks the text helpers that the journal and the scripts share: quoting and reading back,
 * wildcard patterns, and labels with mnemonic marks. Quote and ReadValue are tested as a pair,
 * since what one writes the other must read unchanged.
 */
#include "user32/ui/ui_text.h"

#include <gtest/gtest.h>

using namespace w95::ui;

TEST(UiTextTest, QuotedTextStaysOnOneLineAndReadsBack) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // Control bytes without a short escape become \x and two hex digits, while bytes above 0x7F,
    // such as 0xE9, pass through as they are.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"two\nlines\r\n", "\"two\\nlines\\r\\n\""},
        {"say \"hi\" \\ tab\t", "\"say \\\"hi\\\" \\\\ tab\\t\""},
        {std::string("bell\x07 del\x7F"), "\"bell\\x07 del\\x7F\""},
        {"\xE9t\xE9", "\"\xE9t\xE9\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quote(c.text), c.quoted);
        size_t pos = 0;
        std::string back;
        ASSERT_TRUE(ReadValue(c.quoted + " rest", pos, back)) << c.quoted;
        EXPECT_EQ(back, c.text);
        // The position ends just past the closing quote, so a caller can go on with the rest of
        // the line.
        EXPECT_EQ(pos, c.quoted.size());
    }
}

TEST(UiTextTest, BareWordsEndAtBlanksAndBadQuotesAreRefused) {
    size_t pos = 0;
    std::string value;
    ASSERT_TRUE(ReadValue("OK Cancel", pos, value));
    EXPECT_EQ(value, "OK");
    EXPECT_EQ(pos, 2u);
    // In turn: no closing quote, an unknown escape, and a hex escape with one digit.
    for (const char* bad : {"\"open", "\"bad \\q escape\"", "\"half \\x4\""}) {
        pos = 0;
        EXPECT_FALSE(ReadValue(bad, pos, value)) << bad;
    }
}

TEST(UiTextTest, PatternsMatchWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // A pattern must cover the whole text: "a*b*c" fails on "aXXbYYbZZ" because nothing is left to
    // match the c.
    const Case cases[] = {
        {"*", "", true},
        {"*", "anything", true},
        {"Scheduler Monitor", "scheduler monitor", true},
        {"Scheduler", "Scheduler Monitor", false},
        {"Do you REALLY*", "Do you REALLY want to ShutDown ?", true},
        {"*not found", "SCHEDL32.DLL not found", true},
        {"*not found", "SCHEDL32.DLL not found!", false},
        {"?CHEDL32*", "SCHEDL32.DLL", true},
        {"a*b*c", "aXXbYYbZZc", true},
        {"a*b*c", "aXXbYYbZZ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

TEST(UiTextTest, LabelsCompareAsAPersonReadsThem) {
    EXPECT_EQ(WithoutMnemonic("&Yes"), "Yes");
    EXPECT_EQ(WithoutMnemonic("Save && E&xit"), "Save & Exit");
    EXPECT_EQ(WithoutMnemonic("trailing&"), "trailing");
    EXPECT_TRUE(SameLabel("&View Changes...", "view changes..."));
    EXPECT_FALSE(SameLabel("&Yes", "Yes please"));
}
