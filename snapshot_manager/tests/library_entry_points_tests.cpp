// The plain entry points: locating, installing and repairing the data directory, and
// opening, using and closing the engine through a handle.
#include <string>
#include <vector>

#include <win32/win32.h>

#include "SnapshotFile.h"
#include "data_directory.h"
#include "quivane_api.h"
#include "testing/test_machine.h"

namespace {

// The trailing backslash is needed: DataFile() appends the bare file name to it.
constexpr const char* kDataDir = "C:\\QVDATA\\";
constexpr const char* kSettings = "C:\\WINDOWS\\Mendwell.INI";

class EntryPointsTest : public w95::TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        SetDataDirectorySetting("C:\\QVDATA");
    }
    static void SetDataDirectorySetting(const char* value) {
        WritePrivateProfileStringA("Notifications", "Log File Dir", value, kSettings);
        // The all-null call flushes the cached settings file, so that the engine and direct file
        // reads see the new value.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, kSettings);
    }
    static std::string DataFile(const char* name) { return std::string(kDataDir) + name; }
    // Reads the list from disk with a new file object at each call, so a test sees what the engine
    // has really written. A list that cannot be opened gives an empty vector, the same as a list
    // without records.
    static std::vector<tagSNAPSHOTINFO> Records() {
        CSnapshotFile file(kDataDir);
        std::vector<tagSNAPSHOTINFO> records;
        if (!file.Open(CFileManager::MODE_READ)) return records;
        tagSNAPSHOTINFO info;
        DWORD position = 0;
        for (int ok = file.GetFirst(&info, &position); ok; ok = file.GetNext(&info, &position)) records.push_back(info);
        return records;
    }
    // Appends a section and keeps the rest, so each call makes the file longer and differs from
    // the snapshot before.
    void ChangeWinIni() const {
        WriteHostFile("C:\\WINDOWS\\WIN.INI", ReadHostFile("C:\\WINDOWS\\WIN.INI") + "[New]\nA=1\n");
    }
};

TEST_F(EntryPointsTest, TheDataDirectoryIsTheSettingOrTheProgramDirectoryWithData) {
    struct Case {
        const char* setting;
        const char* programDirectory;
        const char* expected;
    };
    const Case cases[] = {
        {"", "C:\\PROGRA~1\\MENDWELL", "C:\\PROGRA~1\\MENDWELL\\Data\\"},
        {"", "C:\\PROGRA~1\\MENDWELL\\", "C:\\PROGRA~1\\MENDWELL\\Data\\"},
        {"D:\\SNAPS", "C:\\PROG", "D:\\SNAPS\\"},
        {"D:\\SNAPS\\", "C:\\PROG", "D:\\SNAPS\\"},
        {"", "", ""},  // no program directory gives no directory, never a relative one
    };
    for (const Case& c : cases) {
        // An empty string is written as the setting rather than the key removed, so the first two
        // cases and the last cover a key that is present but blank. With "D:\\SNAPS" the program
        // directory is ignored, and one backslash is added only where none is there.
        WritePrivateProfileStringA("Notifications", "Log File Dir", c.setting, kSettings);
        char directory[QVX_DATA_DIRECTORY_CHARS];
        LocateDataDirectory("Notifications", "Log File Dir", c.programDirectory, directory);
        EXPECT_STREQ(directory, c.expected) << "setting '" << c.setting << "', program '" << c.programDirectory << "'";
    }
}

TEST_F(EntryPointsTest, OpenInstallsAMissingDirectoryThenSnapshotsOnlyWhatChanged) {
    HQUIVANE handle = nullptr;
    // OpenQuivane answers 0 for success, while InstallQuivane in the tests below answers non-zero
    // for it.
    ASSERT_EQ(OpenQuivane(&handle), 0u);
    ASSERT_NE(handle, nullptr);
    for (const char* name : {"QVCONTRL.DAT", "QVTRACK.DAT", "QVSNAPS.DAT"})
        EXPECT_TRUE(HostFileExists(DataFile(name))) << name;
    // Opening has taken the first snapshot itself, which is why the call with kind 0 below finds
    // nothing changed.
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_STREQ(Records()[0].szDescription, "Initial Settings");
    EXPECT_EQ(WORD{Records()[0].wPreserved}, 1);

    EXPECT_EQ(TakeSnapshot(handle, 0), 0u);  // nothing changed: no record
    EXPECT_EQ(Records().size(), 1u);
    ChangeWinIni();
    EXPECT_EQ(TakeSnapshot(handle, 0), 0u);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[1].byStartOfGroup, 0);
    // Nothing has changed since the previous call, so the third record comes from the kind alone;
    // kind 0 in the same state added none.
    EXPECT_EQ(TakeSnapshot(handle, 1), 0u);  // the monitor's kind: a new group, everything
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_STREQ(Records()[2].szDescription, "Monitor Enabled");
    EXPECT_EQ(Records()[2].byStartOfGroup, 1);
    EXPECT_EQ(CloseQuivane(handle), 0u);
}

TEST_F(EntryPointsTest, OpenRepairsADirectoryWithoutItsSnapshotListBeforeAnsweringTheHandle) {
    // Installs first, so that only the snapshot list is missing when the handle is opened.
    ASSERT_NE(InstallQuivane(kDataDir), 0);
    std::string tracks = ReadHostFile(DataFile("QVTRACK.DAT"));
    ASSERT_EQ(DeleteFileA(DataFile("QVSNAPS.DAT").c_str()), TRUE);

    HQUIVANE handle = nullptr;
    ASSERT_EQ(OpenQuivane(&handle), 0u);
    ASSERT_EQ(Records().size(), 1u);
    // The deleted list had held one snapshot. The rebuilt list has one record again, but its ID is
    // 2: an ID is not used twice even when the list that held it is gone.
    EXPECT_EQ(DWORD{Records()[0].dwObjectID}, 2u);  // the counter went on
    EXPECT_STREQ(Records()[0].szDescription, "Initial Settings");
    EXPECT_EQ(ReadHostFile(DataFile("QVTRACK.DAT")), tracks);
    CloseQuivane(handle);
}

TEST_F(EntryPointsTest, InstallingOverACompleteDirectoryKeepsItsFilesAndOnlySnapshotsChanges) {
    ASSERT_NE(InstallQuivane(kDataDir), 0);
    std::string control = ReadHostFile(DataFile("QVCONTRL.DAT"));
    std::string tracks = ReadHostFile(DataFile("QVTRACK.DAT"));
    EXPECT_NE(InstallQuivane(kDataDir), 0);  // nothing changed
    EXPECT_EQ(Records().size(), 1u);
    // Compared before WIN.INI changes, since only a call that finds nothing new is expected to
    // leave the control file as it was. The track file is compared after both calls.
    EXPECT_EQ(ReadHostFile(DataFile("QVCONTRL.DAT")), control);
    ChangeWinIni();
    EXPECT_NE(InstallQuivane(kDataDir), 0);
    EXPECT_EQ(Records().size(), 2u);
    EXPECT_EQ(ReadHostFile(DataFile("QVTRACK.DAT")), tracks);
}

TEST_F(EntryPointsTest, ADamagedTrackFileIsNeverReplacedByTheDefaultSet) {
    ASSERT_NE(InstallQuivane(kDataDir), 0);
    // Keeps the first 100 bytes, so the file is present but cut short, which is a different case
    // from a missing one.
    const std::string damaged = ReadHostFile(DataFile("QVTRACK.DAT")).substr(0, 100);
    WriteHostFile(DataFile("QVTRACK.DAT"), damaged);
    ASSERT_EQ(DeleteFileA(DataFile("QVSNAPS.DAT").c_str()), TRUE);  // so that opening repairs the directory
    HQUIVANE handle = nullptr;
    EXPECT_EQ(OpenQuivane(&handle), 999u);
    // The failed open must leave the damaged bytes as they are: replacing them with the default
    // set would lose what the user had chosen to track.
    EXPECT_EQ(ReadHostFile(DataFile("QVTRACK.DAT")), damaged);
    EXPECT_TRUE(Records().empty());
}

TEST_F(EntryPointsTest, FailuresAndNullHandles) {
    EXPECT_EQ(TakeSnapshot(nullptr, 0), 41u);
    // Filled beforehand, so that the empty string below proves that the call wrote to the buffer
    // even without a handle.
    char text[64] = "unchanged";
    EXPECT_EQ(GetQuivaneErrorText(nullptr, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(CloseQuivane(nullptr), 0u);
    // Checked before the setting is changed: none of the calls with a null handle may create the
    // data directory as a side effect.
    EXPECT_FALSE(HostFileExists(kDataDir));

    SetDataDirectorySetting("Q:\\NO DRIVE");
    // An arbitrary non-null value; finding it again afterwards shows that a failed open does not
    // write to the caller's handle.
    HQUIVANE handle = reinterpret_cast<HQUIVANE>(0x1234);
    EXPECT_EQ(OpenQuivane(&handle), 999u);
    EXPECT_EQ(handle, reinterpret_cast<HQUIVANE>(0x1234));
    EXPECT_EQ(InstallQuivane("Q:\\NO DRIVE\\"), 0);
}

}  // namespace
