// The DETECT.INI filter: include entries match anywhere in a path, exclude entries win,
// and without an include list every path under the registry roots passes.
#include <string>

#include <win32/win32.h>

#include "change_filter.h"
#include "change_log_test.h"

namespace monitor_test {
namespace {

class ChangeFilterTest : public ChangeLogTest {
protected:
    // Builds a new filter on each call, so a DETECT.INI the test has just written is the one that
    // decides the answer.
    bool Passes(const char* path) const { return CChangeFilter(kDetectIni).Passes(path) != FALSE; }
};

// With no file the root names serve as the include list: a path below any of the seven passes, and
// one that names none of them is refused.
TEST_F(ChangeFilterTest, WithoutDetectIniEveryPathUnderTheRootsPasses) {
    for (const char* root : {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                             "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"})
        EXPECT_TRUE(Passes((std::string(root) + "\\Some\\Key").c_str())) << root;
    EXPECT_FALSE(Passes("SOMEWHERE\\ELSE"));
}

TEST_F(ChangeFilterTest, IncludeEntriesMatchAnywhereWithoutRegardToCaseAndExcludeEntriesWin) {
    // The name before the equals sign is the entry; "Software=1" and "hkey_users\\.default=" both
    // count, whatever follows the sign.
    WriteHostFile(kDetectIni,
                  "[Qvanemon]\r\nSleep=0\r\n[Include]\r\nSoftware=1\r\nhkey_users\\.default=\r\n"
                  "[Exclude]\r\nsoftware\\microsoft\\windows\\currentversion\\explorer=\r\nTEMP=\r\n");
    // The last three paths contain an include entry as well as an exclude entry.
    // "Software\\Temporary" matches "Software" but also "TEMP", so it is refused.
    const struct {
        const char* path;
        bool passes;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Mendwell", true},
        {"HKEY_CURRENT_USER\\Software", true},
        {"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\MySoftwareKey", true},  // not only at the start
        {"HKEY_USERS\\.Default\\Control Panel", true},
        {"HKEY_USERS\\Other\\Control Panel", false},
        {"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet", false},
        {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs", false},
        {"HKEY_LOCAL_MACHINE\\Software\\Temporary", false},
        {"HKEY_USERS\\.DEFAULT\\Temp", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Passes(c.path), c.passes) << c.path;
}

TEST_F(ChangeFilterTest, AnEmptyIncludeSectionMeansTheRootsAndExcludesStillApply) {
    // "DYN_DATA" matches inside "HKEY_DYN_DATA", so an exclude entry can take out a whole root.
    WriteHostFile(kDetectIni, "[Include]\r\n[Exclude]\r\nDYN_DATA=\r\n");
    EXPECT_TRUE(Passes("HKEY_LOCAL_MACHINE\\Software"));
    EXPECT_FALSE(Passes("HKEY_DYN_DATA\\Config Manager"));
}

}  // namespace
}  // namespace monitor_test
