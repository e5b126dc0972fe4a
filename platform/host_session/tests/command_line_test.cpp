// How command lines split into the program and its arguments, and the PATH that a
// machine's AUTOEXEC.BAT sets.
#include <gtest/gtest.h>

#include "kernel32/process/autoexec_path.h"
#include "kernel32/process/command_line.h"

namespace w95::session {
namespace {

// One command line with the readings expected of it, in the order in which they are to be tried.
struct ReadingCase {
    const char* line;
    std::vector<std::pair<std::string, std::string>> readings;  // program, arguments
};

// An unquoted line may end its program at each blank, and the shortest reading comes first:
// "C:\Program Files\A.EXE x" is tried as "C:\Program", then up to "A.EXE", then whole. A leading
// quote settles the program, so there is one reading, even when the quote is never closed. A blank
// line has none.
TEST(CommandLine, ProgramReadingsAreTheOnesCreateProcessTries) {
    const ReadingCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"NOTEPAD", {{"NOTEPAD", ""}}},
        {"  winhelp -n12 C:\\X.HLP",
         {{"winhelp", "-n12 C:\\X.HLP"}, {"winhelp -n12", "C:\\X.HLP"}, {"winhelp -n12 C:\\X.HLP", ""}}},
        {"\"C:\\Program Files\\A.EXE\"  x y", {{"C:\\Program Files\\A.EXE", "x y"}}},
        {"\"C:\\Program Files\\A.EXE\"", {{"C:\\Program Files\\A.EXE", ""}}},
        {"\"C:\\unclosed quote", {{"C:\\unclosed quote", ""}}},
        {"C:\\Program Files\\A.EXE x",
         {{"C:\\Program", "Files\\A.EXE x"}, {"C:\\Program Files\\A.EXE", "x"}, {"C:\\Program Files\\A.EXE x", ""}}},
    };
    for (const auto& test : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& reading : ProgramReadings(test.line)) got.emplace_back(reading.program, reading.arguments);
        EXPECT_EQ(got, test.readings) << "command line: [" << test.line << "]";
    }
}

// Backslashes are special only before a quote, so "end\" keeps its own. Quotes may open in the
// middle of a word, and an empty pair makes an empty argument where an empty line makes none.
TEST(CommandLine, ArgumentsSplitAsTheCRuntimeSplitsThem) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"two words\" plain", {"two words", "plain"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"\"", {""}},
        {"C:\\DIR\\ end\\", {"C:\\DIR\\", "end\\"}},
        {"a\\\\\"b c\"", {"a\\b c"}},            // two backslashes before a quote: one, and the quote groups
        {"a\\\"b", {"a\"b"}},                    // one backslash before a quote: a literal quote
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},  // a doubled quote inside quotes
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(SplitArguments(line), expected) << "arguments: [" << line << "]";
}

TEST(CommandLine, QuotedArgumentsSplitBackIntoThemselves) {
    for (std::string argument : {"plain", "", "two words", "C:\\Program Files\\", "say \"hi\"", "a\\\"b"}) {
        // The word after the argument shows that the quoting closes properly: if the last
        // backslash of "C:\Program Files\" escaped the closing quote, "next" would be drawn into
        // the argument.
        std::string line = QuoteArgument(argument) + " next";
        EXPECT_EQ(SplitArguments(line), (std::vector<std::string>{argument, "next"})) << line;
    }
    // The round trip would also pass with needless quotes; this checks that a plain path gets
    // none.
    EXPECT_EQ(QuoteArgument("C:\\WINDOWS\\X.EXE"), "C:\\WINDOWS\\X.EXE");
}

// A later line replaces the path unless it repeats %PATH%, and a lone ";" clears it. Empty items
// and blanks around an item are dropped, and words that merely begin with PATH, or lines behind
// REM, set nothing.
TEST(AutoexecPath, PathLinesSetTheSearchPathInOrder) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"@ECHO OFF\nPATH C:\\WINDOWS;C:\\WINDOWS\\COMMAND\n", {"C:\\WINDOWS", "C:\\WINDOWS\\COMMAND"}},
        {"path=C:\\A\r\nSET PATH=%PATH%;C:\\B\r\n", {"C:\\A", "C:\\B"}},
        {"PATH C:\\A\nPATH ;\n", {}},
        {"@path C:\\UTILS;;C:\\DOS ;\nPATHOLOGY C:\\X\nREM PATH C:\\Y\n", {"C:\\UTILS", "C:\\DOS"}},
        {"SET TEMP=C:\\TEMP\n", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PathOfBatchText(text), expected) << text;
}

}  // namespace
}  // namespace w95::session
