// Directories, path strings, text helpers, memory and the export table.
#include <cstring>
#include <string>
#include <vector>

#include "mwcore_test.h"

namespace mwcore_test {
namespace {

class PathTest : public MwCoreTest {};

// The steps build on each other: a directory made by one line is what a later line tests, fills or
// removes, so their order matters.
TEST_F(PathTest, DirectoriesAreMadeTestedAndRemovedOnlyWhenEmpty) {
    EXPECT_EQ(MwCreateDirectory("C:\\DATA\\00000001.QVS"), 0) << "the parent is missing";
    // This makes C:\DATA too, the parent whose absence failed the call above, and accepts a
    // trailing backslash.
    EXPECT_EQ(MwCreateDirectoryPath("C:\\DATA\\00000001.QVS\\"), 1);
    EXPECT_EQ(MwCreateDirectoryPath("C:\\DATA\\00000001.QVS"), 1) << "an existing directory is fine";
    EXPECT_EQ(MwCreateDirectoryPath("Q:\\NO DRIVE\\DATA\\"), 0) << "a missing drive cannot be made";
    EXPECT_EQ(MwCreateDirectory("C:\\DATA\\00000001.QVS"), 0) << "it exists already";
    EXPECT_EQ(MwCreateDirectory("C:\\DATA\\00000002.QVS\\"), 1);
    EXPECT_EQ(MwDirectoryExists("C:\\DATA\\"), 1);
    EXPECT_EQ(MwDirectoryExists("C:\\DATA"), 1);
    EXPECT_EQ(MwDirectoryExists("C:\\WINDOWS\\WIN.INI"), 0);
    EXPECT_EQ(MwDirectoryExists("C:\\NONE"), 0);
    EXPECT_EQ(MwIsDirectoryEmpty("C:\\DATA\\00000001.QVS"), 1);
    // C:\DATA still holds the two QVS directories, so subdirectories count as content, and the
    // removal below is refused for the same reason.
    EXPECT_EQ(MwIsDirectoryEmpty("C:\\DATA\\"), 0);
    EXPECT_EQ(MwIsDirectoryEmpty("C:\\NONE"), 0) << "a missing directory is not an empty one";
    EXPECT_EQ(MwRemoveEmptyDirectory("C:\\DATA"), 0);
    EXPECT_EQ(MwRemoveEmptyDirectory("C:\\DATA\\00000001.QVS\\"), 1);
    EXPECT_EQ(MwDirectoryExists("C:\\DATA\\00000001.QVS"), 0);
    // A single file is enough to refuse the removal, and the directory must still be there
    // afterwards.
    WriteHostFile("C:\\DATA\\00000002.QVS\\00000005.QVB", "b");
    EXPECT_EQ(MwRemoveEmptyDirectory("C:\\DATA\\00000002.QVS"), 0);
    EXPECT_EQ(MwDirectoryExists("C:\\DATA\\00000002.QVS"), 1);
}

TEST_F(PathTest, SplittingGivesTheDirectoryWithItsBackslashAndTheName) {
    struct Case {
        std::string path;
        int result;
        std::string directory, name;
    };
    // Both lengths sit on the limit of 259 characters for a part: the name has 259, and the
    // directory has 3 + 255 plus its closing backslash. One more character in either makes 260,
    // and the split fails with both parts empty.
    const std::string longName(259, 'N'), longDirectory = "C:\\" + std::string(255, 'D');
    const Case cases[] = {
        {"C:\\WINDOWS\\WIN.INI", 1, "C:\\WINDOWS\\", "WIN.INI"},
        {"C:\\AUTOEXEC.BAT", 1, "C:\\", "AUTOEXEC.BAT"},
        {"C:\\DATA\\", 1, "C:\\DATA\\", ""},
        {"C:WIN.INI", 1, "C:", "WIN.INI"},
        {"WIN.INI", 1, "", "WIN.INI"},
        {"", 0, "", ""},
        {"C:\\" + longName, 1, "C:\\", longName},
        {"C:\\" + longName + "N", 0, "", ""},
        {longDirectory + "\\A", 1, longDirectory + "\\", "A"},
        {longDirectory + "D\\A", 0, "", ""},
    };
    for (const Case& c : cases) {
        // Both buffers start as "x", so an expected empty part shows that the call wrote it, on
        // failure as well.
        char directory[MW_PATH_PART_SIZE] = "x", name[MW_PATH_PART_SIZE] = "x";
        EXPECT_EQ(MwSplitPath(c.path.c_str(), directory, name), c.result) << c.path;
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
    // A caller that wants the name alone may pass null for the directory.
    char name[MW_PATH_PART_SIZE];
    EXPECT_EQ(MwSplitPath("C:\\WINDOWS\\SYSTEM.INI", nullptr, name), 1);
    EXPECT_STREQ(name, "SYSTEM.INI");
}

TEST_F(PathTest, TrailingBackslashesAreAddedDroppedAndTested) {
    struct Case {
        const char* path;
        const char* added;
        const char* dropped;
        int endsWithOne;
    };
    // The root "C:\" keeps its backslash when one is dropped, since "C:" would mean the drive's
    // current directory. An empty path gains no backslash, which would turn it into a root, yet
    // adding still answers 1.
    const Case cases[] = {
        {"C:\\DATA", "C:\\DATA\\", "C:\\DATA", 0},
        {"C:\\DATA\\", "C:\\DATA\\", "C:\\DATA", 1},
        {"C:\\", "C:\\", "C:\\", 1},
        {"C:", "C:\\", "C:", 0},
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.path);
        EXPECT_EQ(MwAddTrailingBackslash(buffer, sizeof buffer), 1) << c.path;
        EXPECT_STREQ(buffer, c.added) << c.path;
        // The buffer is filled again because the add above changed it in place.
        std::strcpy(buffer, c.path);
        MwDropTrailingBackslash(buffer);
        EXPECT_STREQ(buffer, c.dropped) << c.path;
        EXPECT_EQ(MwEndsWithBackslash(c.path), c.endsWithOne) << c.path;
    }
    // Seven characters and the NUL fill all 8 bytes. The call must refuse and leave the text as it
    // was, not cut it.
    char full[8] = "C:\\DATA";
    EXPECT_EQ(MwAddTrailingBackslash(full, sizeof full), 0) << "no room for the backslash";
    EXPECT_STREQ(full, "C:\\DATA");
}

TEST_F(PathTest, TheModuleDirectoryComesWithOrWithoutItsBackslash) {
    char directory[MAX_PATH];
    // The last argument chooses the closing backslash: 0 leaves it off, 1 adds it. The second call
    // also shows that the module is found whatever the case of its name.
    ASSERT_EQ(MwGetModuleDirectory(kTestModuleName, directory, sizeof directory, 0), 1);
    EXPECT_EQ(lstrcmpiA(directory, kProgramDirectory), 0) << directory;
    ASSERT_EQ(MwGetModuleDirectory("mwtest.dll", directory, sizeof directory, 1), 1);
    EXPECT_EQ(lstrcmpiA(directory, (std::string(kProgramDirectory) + "\\").c_str()), 0) << directory;
    // The directory has 25 characters, so 10 bytes cannot hold it, and the result is an empty
    // text, not a shortened path.
    char small[10];
    EXPECT_EQ(MwGetModuleDirectory(kTestModuleName, small, sizeof small, 0), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(MwGetModuleDirectory("NOTLOADED.DLL", directory, sizeof directory, 0), 0);
}

TEST_F(PathTest, TrimmingTakesTheGivenCharactersOffBothEnds) {
    struct Case {
        const char* text;
        const char* chars;
        const char* trimmed;
    };
    const Case cases[] = {
        {" \t\r\n", " \t\r\n", ""}, {"  [windows] \r\n", " \t\r\n", "[windows]"},
        {"x y", " ", "x y"},        {"--a--", "-", "a"},
        {"abc", "", "abc"},         {"", " ", ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        // Comparing the pointers shows that the text is trimmed in place and the caller's own
        // buffer comes back.
        EXPECT_EQ(MwTrimChars(buffer, c.chars), buffer);
        EXPECT_STREQ(buffer, c.trimmed) << '"' << c.text << '"';
    }
}

// Gathers the lines of a text by feeding the returned position back in until it is null. The
// position points into the text itself, so the text must outlive the loop, while the line buffer
// is overwritten on each turn and has to be copied.
std::vector<std::string> AllLines(const std::string& text, UINT cchLine = MW_LINE_BUFFER_SIZE) {
    std::vector<std::string> lines;
    std::vector<char> line(cchLine);
    for (LPCSTR p = text.c_str(); (p = MwGetNextLine(p, line.data(), cchLine)) != nullptr;)
        lines.push_back(line.data());
    return lines;
}

TEST_F(PathTest, LinesEndAtCrLfOrLfAndOverlongOnesContinueAsTheNextLine) {
    using Lines = std::vector<std::string>;
    // The blank line is kept as an empty entry, and the last line counts without a line end.
    EXPECT_EQ(AllLines("[boot]\r\nshell=Explorer.exe\r\n\r\nlast"),
              (Lines{"[boot]", "shell=Explorer.exe", "", "last"}));
    EXPECT_EQ(AllLines("one\ntwo\n"), (Lines{"one", "two"}));
    EXPECT_EQ(AllLines("\n\nx"), (Lines{"", "", "x"}));
    // A lone CR is ordinary text; it ends a line only together with the LF after it.
    EXPECT_EQ(AllLines("bare\rreturn\r\n"), (Lines{"bare\rreturn"}));
    EXPECT_EQ(AllLines(""), Lines{});
    // At exactly the limit the CR LF is consumed with the line, so no empty line appears between
    // it and "b". With two characters more, the rest "bc" comes out as a line of its own.
    const std::string longest(MW_MAX_LINE_LENGTH, 'a');
    EXPECT_EQ(AllLines(longest + "\r\nb"), (Lines{longest, "b"})) << "a line of exactly the limit ends normally";
    EXPECT_EQ(AllLines(longest + "bc\r\nd"), (Lines{longest, "bc", "d"}));
    // A buffer of 4 holds three characters and the NUL, so "abcdefg" comes out as "abc", "def" and
    // "g".
    EXPECT_EQ(AllLines("abcdefg\r\nh", 4), (Lines{"abc", "def", "g", "h"})) << "a small buffer cuts sooner";
    char line[2];
    EXPECT_EQ(MwGetNextLine("text", line, 1), nullptr) << "a buffer without room for a character";
}

TEST_F(PathTest, EntriesNamingTheFileLeaveTheListJoinedBySingleSeparators) {
    struct Case {
        const char* list;
        int removed;
        const char* result;
    };
    // Matching ignores case and takes the whole last component, so "timeloom.exe.bak" and
    // "xtimeloom.exe" stay. In the second case two entries go, and the runs of blanks around the
    // others shrink to one separator.
    const Case cases[] = {
        {"C:\\MENDWELL\\timeloom.exe notepad.exe", 1, "notepad.exe"},
        {"  TIMELOOM.EXE   a.exe  C:\\X\\Timeloom.exe b.exe ", 2, "a.exe b.exe"},
        {"timeloom.exe", 1, ""},
        {"timeloom.exe.bak xtimeloom.exe", 0, "timeloom.exe.bak xtimeloom.exe"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[128];
        std::strcpy(buffer, c.list);
        EXPECT_EQ(MwRemoveListEntries(buffer, "timeloom.exe", ' ', ' '), c.removed) << c.list;
        EXPECT_STREQ(buffer, c.result) << c.list;
    }
    // The directory in the file name argument is ignored; its last component is what counts. The
    // double comma yields no empty entry, and the kept entries are joined by the blank given as
    // the last argument, not by the comma they were split at.
    char commas[] = "a.exe,timeloom.exe,,b.exe";
    EXPECT_EQ(MwRemoveListEntries(commas, "C:\\ANY\\TIMELOOM.EXE", ',', ' '), 1);
    EXPECT_STREQ(commas, "a.exe b.exe");
}

TEST_F(PathTest, MemoryIsZeroFilledAndFreedWithTheSuitesTexts) {
    // GHND asks for zeroed memory, and the result is used directly as a pointer, with no lock call
    // in between. The vector comparison checks all 12 bytes.
    auto* row = static_cast<BYTE*>(MwAllocate(GHND, 12));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::vector<BYTE>(row, row + 12), std::vector<BYTE>(12, 0));
    MwFree(row);
    // Freeing null has to be accepted, so callers need no test of their own.
    MwFree(nullptr);
    // DATBOX32 hands its texts out from the process heap, and callers free them here.
    auto* text = static_cast<LPSTR>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 8));
    MwFree(text);
}

}  // namespace
}  // namespace mwcore_test
