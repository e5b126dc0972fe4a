// QVINIT32 as the first boot runs it: the data directory it prepares, byte by byte, the
// start-up entry it empties, and its answers.
#include <cstring>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "SnapComponentFile.h"
#include "SnapshotFile.h"
#include "TrackFile.h"
#include "testing/suite_machine.h"
#include "testing/ui_session.h"
#include "testing/wait_for.h"
#include "track_object_manager.h"

namespace {

// Registry key names ignore case, so this reaches the same key as the program's own spelling with
// SOFTWARE in capitals.
constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Reads a whole data file through its own class. A file that cannot be opened gives an empty list,
// which lets a test poll for a file that does not exist yet.
template <typename File, typename Record>
std::vector<Record> ReadRecords(const std::string& path) {
    File file(path.c_str());
    std::vector<Record> records;
    if (!file.Open(CFileManager::MODE_READ)) return records;
    Record record;
    DWORD position = 0;
    for (int ok = file.GetFirst(&record, &position); ok; ok = file.GetNext(&record, &position))
        records.push_back(record);
    return records;
}

class FirstRunTest : public w95::SuiteMachine {
protected:
    static std::string Data(const char* name) { return std::string(kDataDir) + name; }
    // The snapshot class is given the directory, trailing backslash included, while the track file
    // below is opened by its full name.
    static std::vector<tagSNAPSHOTINFO> Snapshots(const std::string& directory = kDataDir) {
        return ReadRecords<CSnapshotFile, tagSNAPSHOTINFO>(directory);
    }
    // The bytes a fresh data directory of this machine holds in the file: made in the
    // test process by the same classes, in a directory of its own.
    std::string ReferenceFile(const char* name) const {
        const char* directory = "C:\\REFERENCE\\";
        // The first test calls this twice; the second time the directory already exists and the
        // failed creation is ignored. No snapshot is taken here, so the files show the state
        // before the first one.
        CreateDirectoryA(directory, nullptr);
        CControlObjectManager control(directory);
        control.CreateControlRecords();
        CTrackObjectManager tracks(directory);
        tracks.CreateFileA();
        tracks.CreateTrackRecords();
        return ReadHostFile(std::string(directory) + name);
    }
    // Both a missing and an emptied value return "", so found is what tells them apart.
    static std::string StartupValue(bool& found) {
        HKEY key = nullptr;
        char text[256] = "";
        DWORD size = sizeof text;
        found = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnceKey, 0, KEY_READ, &key) == ERROR_SUCCESS &&
                RegQueryValueExA(key, "Mendwell97Timeloom", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) ==
                    ERROR_SUCCESS;
        if (key) RegCloseKey(key);
        return text;
    }
};

TEST_F(FirstRunTest, TheFirstBootPreparesTheDataDirectoryAndEmptiesTheStartupEntry) {
    bool found = false;
    ASSERT_NE(StartupValue(found), "") << "the installation registers the program";
    w95::HostCommandResult boot = W95("boot");
    ASSERT_EQ(boot.exitCode, 0) << boot.out << boot.err << Journal();
    // Polled rather than checked once, so the test does not rely on the program having finished
    // when the boot command returns.
    ASSERT_TRUE(w95::WaitFor([&] { return Snapshots().size() == 1; })) << Journal();
    // The call on the left of && sets found before it is read. Both together mean the value is
    // still there but holds no text.
    ASSERT_TRUE(w95::WaitFor([&] { return StartupValue(found).empty() && found; })) << Journal();

    // The control records after one snapshot: the "SHOT" counter moved on by one.
    std::string control = ReferenceFile("QVCONTRL.DAT");
    // The SHOT record is the first in the file. It is copied out, its counter raised by one and
    // copied back, so the rest of the file can still be compared byte for byte.
    tagCONTROLINFO shot;
    ASSERT_GE(control.size(), sizeof shot);
    std::memcpy(&shot, control.data(), sizeof shot);
    ASSERT_EQ(DWORD{shot.dwTag}, CONTROL_TAG_SHOT);
    shot.dwNextID = shot.dwNextID + 1;
    std::memcpy(control.data(), &shot, sizeof shot);
    EXPECT_EQ(ReadHostFile(Data("QVCONTRL.DAT")), control);
    // Taking a snapshot leaves the track file as it was created, so this reference needs no
    // adjustment.
    EXPECT_EQ(ReadHostFile(Data("QVTRACK.DAT")), ReferenceFile("QVTRACK.DAT"));

    const tagSNAPSHOTINFO first = Snapshots()[0];
    EXPECT_EQ(DWORD{first.dwObjectID}, 1u);
    EXPECT_STREQ(first.szDescription, "Initial Settings");
    EXPECT_STREQ(first.szLocation, "00000001.QVS");
    EXPECT_EQ(WORD{first.wPreserved}, 1);
    EXPECT_EQ(WORD{first.wVirtualStatus}, 0);
    EXPECT_EQ(first.byStartOfGroup, 1);

    // Every tracked object is in the first snapshot, and every one whose file exists has
    // its backup there.
    auto tracked = ReadRecords<CTrackFile, tagTRACKINFO>(Data("QVTRACK.DAT"));
    auto components = ReadRecords<CSnapComponentFile, tagSNAPCOMPONENTINFO>(Data("00000001.QVS\\"));
    // The loop indexes both lists with i, so unequal sizes must end the test here. It also relies
    // on components being stored in the order of the tracked objects.
    ASSERT_EQ(components.size(), tracked.size());
    for (size_t i = 0; i < tracked.size(); ++i) {
        const tagSNAPCOMPONENTINFO& component = components[i];
        EXPECT_EQ(DWORD{component.dwObjectID}, DWORD{tracked[i].dwObjectID});
        bool liveFileExists = GetFileAttributesA(tracked[i].szFileName) != INVALID_FILE_ATTRIBUTES ||
                              tracked[i].wObjectType == 4;  // the registry is its hives
        EXPECT_EQ(component.byFileExist, liveFileExists ? 1 : 0) << tracked[i].szFileName;
        char backup[32];
        // Object 7 gives 00000001.QVS\00000007.QVB, 25 characters; even a ten-digit ID fits the 32
        // bytes with its terminator.
        std::snprintf(backup, sizeof backup, "00000001.QVS\\%08lu.QVB",
                      static_cast<unsigned long>(component.dwObjectID));
        EXPECT_EQ(HostFileExists(Data(backup)), liveFileExists) << backup;
    }
}

TEST_F(FirstRunTest, ACommandLineDirectoryWinsAndASecondRunKeepsTheFiles) {
    // The setting names a different directory from the command line, so the absence of
    // C:\ELSEWHERE after the first run shows that the setting was not used.
    WritePrivateProfileStringA("Notifications", "Log File Dir", "C:\\ELSEWHERE", "C:\\WINDOWS\\Mendwell.INI");
    // With all three names null the call flushes the cached ini file, so the program started next
    // reads the new setting.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "C:\\WINDOWS\\Mendwell.INI");
    w95::HostCommandResult run = RunSuiteProgram("QVINIT32.EXE", {"C:\\CHOSEN"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_FALSE(HostFileExists("C:\\ELSEWHERE"));
    // The argument has no trailing backslash; the program adds it, so the files land inside
    // C:\CHOSEN.
    ASSERT_EQ(Snapshots("C:\\CHOSEN\\").size(), 1u);
    std::string tracks = ReadHostFile("C:\\CHOSEN\\QVTRACK.DAT");
    std::string snapshots = ReadHostFile("C:\\CHOSEN\\QVSNAPS.DAT");

    run = RunSuiteProgram("QVINIT32.EXE", {"C:\\CHOSEN"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_EQ(ReadHostFile("C:\\CHOSEN\\QVTRACK.DAT"), tracks);
    EXPECT_EQ(ReadHostFile("C:\\CHOSEN\\QVSNAPS.DAT"), snapshots) << "nothing changed: no new snapshot";

    // Without a command line, the setting names the directory.
    run = RunSuiteProgram("QVINIT32.EXE");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The setting written at the start takes effect only now, and its directory gets a first
    // snapshot of its own.
    EXPECT_EQ(Snapshots("C:\\ELSEWHERE\\").size(), 1u);
}

// The directory is not empty, so the program gets past its own check and the failure comes from
// the installation, whose 0 becomes the exit code.
TEST_F(FirstRunTest, AnInstallationThatFailsIsReportedAndAnswersZero) {
    w95::UiSession ui(Root());
    w95::HostCommandResult run = RunSuiteProgram("QVINIT32.EXE", {"Q:\\NO DRIVE"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The program closes its notice before it shows the error, so the message box is expected as
    // the last journal line.
    std::string shown = ui.LastJournalLine();
    EXPECT_NE(shown.find("MessageBox"), std::string::npos) << shown;
    EXPECT_NE(shown.find("caption=\"Error\" text=\"Unable to Install Timeloom data files.\""), std::string::npos)
        << shown;
}

}  // namespace
