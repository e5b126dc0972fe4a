/*
 * Sends real requests through w95::RunDosProgram and checks the started flag, exit code, output
 * and error text that come back. The fixture builds a fresh host folder tree for each test, and
 * Request turns it into a valid request that a test then changes where it needs to. TMPDIR and
 * PATH belong to the whole process, so the code that changes them also puts them back. A separate
 * test tries w95::IsDosExecutable on files of a few bytes.
 */
#include "tools/w95/dos_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A machine with drives C: (TOOLS holds the fixture programs, WORK is empty) and D:
// (a CD-ROM), and a private TMPDIR to see what the runner leaves behind.
class DosRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's in place. The path is worked out before TMPDIR
        // changes, since temp_directory_path reads that variable.
        std::string pattern = (fs::temp_directory_path() / "dos-runner-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "C" / "TOOLS");
        fs::create_directories(m_root / "C" / "WORK");
        fs::create_directories(m_root / "D");
        fs::create_directories(m_root / "tmp");
        for (const char* name : {"PROBE.COM", "HANG.COM"})
            fs::copy_file(fs::path(W95_DOS_FIXTURE_DIR) / name, m_root / "C" / "TOOLS" / name);

        if (const char* tmpdir = std::getenv("TMPDIR")) m_savedTmpdir = tmpdir;
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
    }

    void TearDown() override {
        if (m_savedTmpdir)
            setenv("TMPDIR", m_savedTmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(m_root);
    }

    // Tests pick drives by position: drives[0] is C: and drives[1] is D:. The timeout keeps the
    // request's default unless a test sets it.
    w95::DosRunRequest Request(std::string program, std::vector<std::string> args = {}) const {
        return {{{'C', (m_root / "C").string(), false}, {'D', (m_root / "D").string(), true}},
                std::move(program),
                "C:\\WORK",
                std::move(args)};
    }

    bool TemporaryFolderIsEmpty() const { return fs::is_empty(m_root / "tmp"); }

    fs::path m_root;
    // Has no value when TMPDIR was not set at all; TearDown then unsets it instead of leaving it
    // empty.
    std::optional<std::string> m_savedTmpdir;
};

// PROBE.COM shows its command tail between brackets and returns its first argument as the exit
// code. The tail starts with a space, so "2" gives [ 2], while no arguments give []. An argument
// that is empty or holds a space arrives in quotes; x/y stays bare.
TEST_F(DosRunnerTest, PassesArgumentsAndReturnsExitCodeAndOutputUnchanged) {
    struct Case {
        std::vector<std::string> args;
        std::string output;
        int exitCode;
    };
    // 2, 25 and 255 share prefixes, so a label ladder that matched loosely shows here.
    const Case cases[] = {
        {{}, "[]\r\n", 0},
        {{"2"}, "[ 2]\r\n", 2},
        {{"25"}, "[ 25]\r\n", 25},
        {{"255"}, "[ 255]\r\n", 255},
        {{"7", "two words", "", "x/y"}, "[ 7 \"two words\" \"\" x/y]\r\n", 7},
    };
    for (const Case& c : cases) {
        const w95::DosRunResult result = w95::RunDosProgram(Request("C:\\TOOLS\\PROBE.COM", c.args));
        ASSERT_TRUE(result.started) << result.error;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.output;
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.error, "");
    }
    EXPECT_TRUE(TemporaryFolderIsEmpty()) << "the runner left files in TMPDIR";
}

// A good first argument makes the error name argument 2, so counting starts at 1 and leaves out
// the program. The exit code -1 lies outside the 0 to 255 that a DOS program can return.
TEST_F(DosRunnerTest, RefusesArgumentsThatWouldChangeTheCommandLine) {
    // A hex escape takes in every hex digit after it, so a b behind \x1a would become part of the
    // escape.
    for (const char* arg : {"a|b", "a<b", "a>b", "a&b", "a%b", "a\"b", "a\rb", "a\nb", "a\x1a"}) {
        const w95::DosRunResult result = w95::RunDosProgram(Request("C:\\TOOLS\\PROBE.COM", {"1", arg}));
        EXPECT_FALSE(result.started) << arg;
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_NE(result.error.find("argument 2 contains"), std::string::npos) << result.error;
    }
}

TEST_F(DosRunnerTest, RefusesRequestsItCannotCarryOut) {
    struct Case {
        const char* what;
        w95::DosRunRequest request;
        const char* error;
    };
    std::vector<Case> cases;
    // Each case starts from the same valid request and applies its own change, so the expected
    // error can be traced to that change.
    auto add = [&](const char* what, auto change, const char* error) {
        w95::DosRunRequest request = Request("C:\\TOOLS\\PROBE.COM");
        change(request);
        cases.push_back({what, request, error});
    };
    add(
        "relative program", [](auto& r) { r.program = "TOOLS\\PROBE.COM"; }, "is not a DOS path");
    add(
        "long name", [](auto& r) { r.program = "C:\\MY TOOLS\\PROBE.COM"; }, "short (8.3) form");
    add(
        "unknown drive", [](auto& r) { r.program = "Q:\\PROBE.COM"; }, "does not have");
    add(
        "directory without drive", [](auto& r) { r.currentDirectory = "\\WORK"; }, "is not a DOS path");
    add(
        "redirection in path", [](auto& r) { r.currentDirectory = "C:\\WORK>NUL"; }, "would change");
    add(
        "drive Z",
        [](auto& r) {
            r.drives.push_back({'Z', r.drives[0].hostDir, false});
        },
        "keeps Z:");
    add(
        "drive twice",
        [](auto& r) {
            // Lower case c clashes with C:, so drive letters have to be compared without regard to
            // case.
            r.drives.push_back({'c', r.drives[1].hostDir, false});
        },
        "given twice");
    add(
        "missing folder", [this](auto& r) { r.drives[1].hostDir = (m_root / "E").string(); }, "not a directory");
    add(
        "no timeout", [](auto& r) { r.timeoutSeconds = 0; }, "timeout");
    // 126 letters plus the space before the first argument make a tail of 127, one more than fits.
    add(
        "tail too long", [](auto& r) { r.args = {std::string(126, 'x')}; }, "a DOS command line holds 126");

    for (const Case& c : cases) {
        const w95::DosRunResult result = w95::RunDosProgram(c.request);
        EXPECT_FALSE(result.started) << c.what;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
    }
}

// PLAIN.TXT exists but is a file, so it is not enough for the current directory's path to be
// there.
TEST_F(DosRunnerTest, ReportsAMissingProgramOrDirectoryWithoutRunningAnything) {
    std::ofstream(m_root / "C" / "PLAIN.TXT") << "a file, not a directory";
    struct Case {
        const char* program;
        const char* currentDirectory;
        const char* error;
    };
    const Case cases[] = {
        {"C:\\TOOLS\\NOSUCH.COM", "C:\\WORK", "the program C:\\TOOLS\\NOSUCH.COM was not found"},
        {"C:\\TOOLS\\PROBE.COM", "C:\\NOSUCH", "the current directory C:\\NOSUCH was not found"},
        {"C:\\TOOLS\\PROBE.COM", "C:\\PLAIN.TXT", "the current directory C:\\PLAIN.TXT was not found"},
    };
    for (const Case& c : cases) {
        w95::DosRunRequest request = Request(c.program);
        request.currentDirectory = c.currentDirectory;
        const w95::DosRunResult result = w95::RunDosProgram(request);
        EXPECT_FALSE(result.started) << c.program;
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.output, "");
    }
}

// A run cut off at the timeout reports started as false, just like a refused one, and its
// temporary files must still be cleared away.
TEST_F(DosRunnerTest, StopsAProgramThatNeverEndsAtTheTimeout) {
    w95::DosRunRequest request = Request("C:\\TOOLS\\HANG.COM");
    request.timeoutSeconds = 2;
    const w95::DosRunResult result = w95::RunDosProgram(request);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.error, "dosbox did not finish within 2 seconds and was stopped");
    EXPECT_TRUE(TemporaryFolderIsEmpty()) << "the runner left files in TMPDIR";
}

TEST_F(DosRunnerTest, SaysSoWhenDosboxIsNotOnPath) {
    const std::string savedPath = std::getenv("PATH");
    setenv("PATH", (m_root / "tmp").c_str(), 1);
    const w95::DosRunResult result = w95::RunDosProgram(Request("C:\\TOOLS\\PROBE.COM"));
    // Put back before the checks, because later tests in this process need PATH to find dosbox.
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.error.find("dosbox was not found on PATH"), std::string::npos) << result.error;
}

TEST(IsDosExecutable, KnowsBothSignatures) {
    const fs::path file = fs::temp_directory_path() / ("is-dos-exe-" + std::to_string(getpid()));
    struct Case {
        std::string contents;
        bool expected;
    };
    // The ELF literal is split because E is a hex digit and would otherwise join the \x7f escape.
    // "M" and "" are shorter than a signature and must give false.
    const Case cases[] = {
        {"MZ\x90\x00", true},
        {"ZM", true},
        {"\x7f"
         "ELF",
         false},
        {"mz", false},
        {"M", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before it is read.
        std::ofstream(file, std::ios::binary) << c.contents;
        EXPECT_EQ(w95::IsDosExecutable(file.string()), c.expected) << c.contents;
    }
    fs::remove(file);
    EXPECT_FALSE(w95::IsDosExecutable(file.string())) << "a missing file";
}

}  // namespace
