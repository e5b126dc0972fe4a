/*
 * Checks which names a directory search returns for a pattern and what each entry says about its
 * file. The fixture turns a whole search into a set of names, or into one error entry when it
 * cannot start, so that tables can list matches and failures alike. The order in which entries
 * arrive is therefore not tested.
 */
#include <set>
#include <string>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

class FindFilesTest : public w95::TestMachine {
protected:
    std::set<std::string> Find(const char* pattern) {
        std::set<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(pattern, &data);
        // A failed search becomes a name of its own: "error 2" is ERROR_FILE_NOT_FOUND, for a
        // folder without a match, and "error 3" is ERROR_PATH_NOT_FOUND, for a missing folder.
        if (find == INVALID_HANDLE_VALUE) return {"error " + std::to_string(GetLastError())};
        do names.insert(data.cFileName);
        while (FindNextFileA(find, &data));
        // Checked before FindClose, which could change the last error.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        FindClose(find);
        return names;
    }
};

TEST_F(FindFilesTest, DosWildcardRules) {
    for (const char* name : {"A.TXT", "B.TXT", "README", "DATA.QVB", "long name.text"})
        WriteHostFile(std::string("C:\\DIR\\") + name, "");
    using Names = std::set<std::string>;
    const struct {
        const char* pattern;
        Names names;
    } cases[] = {
        {"C:\\DIR\\*.*", {".", "..", "A.TXT", "B.TXT", "README", "DATA.QVB", "long name.text"}},
        {"C:\\DIR\\*", {".", "..", "A.TXT", "B.TXT", "README", "DATA.QVB", "long name.text"}},
        {"C:\\DIR\\*.txt", {"A.TXT", "B.TXT"}},
        {"C:\\DIR\\?.TXT", {"A.TXT", "B.TXT"}},
        {"C:\\DIR\\*.", {"README"}},
        {"C:\\DIR\\readme", {"README"}},
        {"C:\\DIR\\*.TEX", {"long name.text"}},  // through its alias LONGNA~1.TEX
        {"C:\\DIR\\LONGNA~1.TEX", {"long name.text"}},
        {"C:\\DIR\\*.QV?", {"DATA.QVB"}},
        {"C:\\DIR\\NONE.*", {"error 2"}},
        {"C:\\NODIR\\*.*", {"error 3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Find(c.pattern), c.names) << c.pattern;
}

TEST_F(FindFilesTest, PatternsWithManyStarsAreMatchedWithoutTryingEverySplit) {
    const std::string name = std::string(60, 'a') + ".txt";
    WriteHostFile("C:\\MANY\\" + name, "");
    using Names = std::set<std::string>;
    std::string stars;
    for (int i = 0; i < 24; ++i) stars += "*a";
    const struct {
        // The first pattern cannot match, as the name has no b, yet 24 letters can be placed among
        // 60 in more than 10^16 ways, so a matcher that tried them all would never finish. In the
        // last one the two final question marks match nothing, because the name has already ended.
        std::string pattern;
        Names names;
    } cases[] = {
        {"C:\\MANY\\" + stars + "*b", {"error 2"}},
        {"C:\\MANY\\" + stars + "*.TXT", {name}},
        {"C:\\MANY\\a*?**?*" + stars + "?.t?t??", {name}},
    };
    for (const auto& c : cases) EXPECT_EQ(Find(c.pattern.c_str()), c.names) << c.pattern;
}

TEST_F(FindFilesTest, EntriesCarrySizesAttributesAndShortNames) {
    WriteHostFile("C:\\DIR\\Long Name.Text", "12345");
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("C:\\DIR\\Long*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    // The alias drops the space, keeps six letters in capitals, adds ~1 and cuts the extension to
    // three letters.
    EXPECT_STREQ(data.cAlternateFileName, "LONGNA~1.TEX");
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    FindClose(find);
    EXPECT_EQ(Find("C:\\*.SYS"), (std::set<std::string>{"CONFIG.SYS", "MSDOS.SYS"})) << "no dot entries at a root";
}

}  // namespace
