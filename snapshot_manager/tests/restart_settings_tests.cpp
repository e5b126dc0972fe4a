// The settings around a restart: WIN.INI's run line and restart mark, and DETECT.INI's
// entries for the monitor, for a program directory with a long name.
#include <string>

#include <win32/win32.h>

#include "MessageString.h"
#include "qvxdll32.h"
#include "restart_settings.h"
#include "testing/test_machine.h"

namespace qvxdll_test {
namespace {

// The directory has a long name with a blank in it, so tests can tell whether the run line gets
// the short form of the path.
constexpr const char* kProgramDirectory = "C:\\Program Files\\Mendwell";
constexpr const char* kDetectIni = "C:\\Program Files\\Mendwell\\detect.ini";
// Blanks separate the entries of the run line, so the program is expected there under its short
// path. The long path would fall apart at the blank after "Program".
constexpr const char* kEntry = "C:\\PROGRA~1\\MENDWELL\\timeloom.exe";

class RestartSettingsTest : public w95::TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        // The result goes unchecked because the assertion on the next call covers it:
        // CreateDirectoryA makes only the last level of a path and fails when the parent is
        // missing.
        CreateDirectoryA("C:\\Program Files", nullptr);
        ASSERT_TRUE(CreateDirectoryA(kProgramDirectory, nullptr));
    }
    // The default "<missing>" keeps an absent key apart from one that is there with an empty
    // value. The buffer has to hold the longest run line used here, which is a little over 5000
    // characters; a smaller one would cut the value and fail the comparison. Without a file name
    // the value comes from WIN.INI.
    static std::string Profile(const char* section, const char* key, const char* file = nullptr) {
        CHAR szValue[8192] = "";
        if (file)
            GetPrivateProfileStringA(section, key, "<missing>", szValue, sizeof szValue, file);
        else
            GetProfileStringA(section, key, "<missing>", szValue, sizeof szValue);
        return szValue;
    }
    static std::string Monitor(const char* section, const char* key) { return Profile(section, key, kDetectIni); }

    CMessageString m_strings{QvxDll32Instance()};
};

TEST_F(RestartSettingsTest, TheRunLineStartsTheProgramOnceWhilePendingAndKeepsTheOtherEntriesInOrder) {
    const std::string longLine(560, 'x');
    // The entry has 33 characters and a space follows it, so this line of 530 grows to 564 while
    // the restore is pending and passes the 560 of the line above.
    const std::string nearlyFull = std::string(530, 'y');
    // The bare program name stands between two other entries. It must be gone while pending and
    // must not come back with Reset.
    const std::string veryLong = std::string(5000, 'z') + " timeloom.exe CLOCK.EXE";
    struct Case {
        const char* name;
        std::string before;
        std::string pending;
        std::string after;
    } cases[] = {
        {"no run line", "", kEntry, ""},
        {"other programs", "C:\\TOOLS\\CLOCK.EXE NOTEPAD", std::string(kEntry) + " C:\\TOOLS\\CLOCK.EXE NOTEPAD",
         "C:\\TOOLS\\CLOCK.EXE NOTEPAD"},
        {"the program already there", "CLOCK.EXE C:\\PROGRA~1\\MENDWELL\\TIMELOOM.EXE NOTEPAD timeloom.exe",
         std::string(kEntry) + " CLOCK.EXE NOTEPAD", "CLOCK.EXE NOTEPAD"},
        // However long the line, the program gets its entry and the line comes back whole.
        {"a line longer than Windows reads at once", longLine, std::string(kEntry) + " " + longLine, longLine},
        {"a line the entry makes longer than that", nearlyFull, std::string(kEntry) + " " + nearlyFull, nearlyFull},
        {"a very long line naming the program", veryLong,
         std::string(kEntry) + " " + std::string(5000, 'z') + " CLOCK.EXE", std::string(5000, 'z') + " CLOCK.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null value deletes the key, so the first case starts with no run line at all. After
        // Reset it expects an empty value and not "<missing>". Each pass overwrites the line of
        // the pass before.
        WriteProfileStringA("Windows", "Run", c.before.empty() ? nullptr : c.before.c_str());
        CRestartSettings settings(m_strings, kProgramDirectory);
        EXPECT_TRUE(settings.Set());
        EXPECT_TRUE(settings.IsProgramInRunLine());
        // Old entries for the program go whether they carry a path or not and whatever their case.
        // The third case has four entries, two of them the program's, and ends with one new entry
        // ahead of CLOCK.EXE and NOTEPAD.
        EXPECT_EQ(Profile("Windows", "Run"), c.pending);
        EXPECT_EQ(Profile("Timeloom", "Restart Mode"), "1");
        EXPECT_EQ(settings.IsRestartMarkSet(), 1);
        settings.Reset();
        EXPECT_EQ(Profile("Windows", "Run"), c.after);
        EXPECT_EQ(Profile("Timeloom", "Restart Mode"), "<missing>");
        EXPECT_EQ(settings.IsRestartMarkSet(), 0);
        EXPECT_FALSE(settings.IsProgramInRunLine());
    }
}

TEST_F(RestartSettingsTest, ARunLineThatCannotBeWrittenFailsBeforeAnythingIsMarked) {
    WriteProfileStringA("Windows", "Run", "CLOCK.EXE");
    // Three nulls make Windows write its cached WIN.INI to disk, so CLOCK.EXE is in the file
    // before it turns read-only.
    WriteProfileStringA(nullptr, nullptr, nullptr);
    ASSERT_TRUE(SetFileAttributesA("C:\\WINDOWS\\WIN.INI", FILE_ATTRIBUTE_READONLY));
    CRestartSettings settings(m_strings, kProgramDirectory);
    EXPECT_FALSE(settings.Set());
    EXPECT_EQ(Profile("Windows", "Run"), "CLOCK.EXE");
    // The run line has to come first in Set. If the mark or the monitor's entries were written
    // before it, a failure here would leave a restore announced that no program start would
    // finish.
    EXPECT_EQ(Profile("Timeloom", "Restart Mode"), "<missing>");
    EXPECT_FALSE(HostFileExists(kDetectIni)) << "the monitor does not sleep";
    SetFileAttributesA("C:\\WINDOWS\\WIN.INI", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(RestartSettingsTest, TheMonitorSleepsWhileARestoreIsPendingAndTheFilesReachTheDisk) {
    CRestartSettings settings(m_strings, kProgramDirectory);
    settings.Set();
    EXPECT_EQ(Monitor("Windows", "Run"), "1");
    EXPECT_EQ(Monitor("Windows", "Flush"), "900");
    EXPECT_EQ(Monitor("QVANEMON", "Sleep"), "1");
    EXPECT_EQ(Monitor("QVANEMON", "Flush"), "1");
    // A restart may end the program before it exits: nothing waits in the cache.
    EXPECT_NE(ReadHostFile(kDetectIni).find("Sleep=1"), std::string::npos) << ReadHostFile(kDetectIni);
    // This reads the file itself, since the profile functions could answer from the cache and hide
    // a missing flush.
    EXPECT_NE(ReadHostFile("C:\\WINDOWS\\WIN.INI").find("Restart Mode=1"), std::string::npos);

    // Reset leaves Run at 1 and changes the other three: Flush goes from 900 to 999, Sleep and the
    // second Flush from 1 to 0.
    settings.Reset();
    EXPECT_EQ(Monitor("Windows", "Run"), "1");
    EXPECT_EQ(Monitor("Windows", "Flush"), "999");
    EXPECT_EQ(Monitor("QVANEMON", "Sleep"), "0");
    EXPECT_EQ(Monitor("QVANEMON", "Flush"), "0");
    EXPECT_NE(ReadHostFile(kDetectIni).find("Sleep=0"), std::string::npos) << ReadHostFile(kDetectIni);
}

TEST_F(RestartSettingsTest, WithoutAKnownProgramDirectoryTheRunLineNamesTheProgramAloneAndNoDetectIniIsWritten) {
    CRestartSettings settings(m_strings, "");
    // The line is written after the settings object exists, so Set has to read it when it is
    // called and not rely on what the constructor found.
    WriteProfileStringA("Windows", "Run", "NOTEPAD");
    settings.Set();
    EXPECT_EQ(Profile("Windows", "Run"), "timeloom.exe NOTEPAD");
    settings.Reset();
    EXPECT_EQ(Profile("Windows", "Run"), "NOTEPAD");
    // An empty directory joined with a backslash would give the root of the drive, and a profile
    // name without a path lands in the Windows directory. Both places are checked besides the
    // usual one.
    for (const char* path : {"C:\\detect.ini", "C:\\WINDOWS\\detect.ini", kDetectIni})
        EXPECT_FALSE(HostFileExists(path)) << path;
}

}  // namespace
}  // namespace qvxdll_test
