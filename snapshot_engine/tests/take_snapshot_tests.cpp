// CTakeSnapshot driven as the snapshot manager drives it: the first snapshot, the
// decision whether another is due and why, shared backups and the CURRENT copies.
#include <string>
#include <vector>

#include <win32/win32.h>

#include "snapshot_component.h"
#include "take_snapshot.h"
#include "take_snapshot_test.h"
#include "track_object_manager.h"

namespace qvcomp_test {
namespace {

constexpr const char* kWinIni = "C:\\WINDOWS\\WIN.INI";
constexpr const char* kAutoexec = "C:\\AUTOEXEC.BAT";
constexpr const char* kConfigSys = "C:\\CONFIG.SYS";
// Object IDs in the order a snapshot lists them, which is not ascending. The comparisons depend on
// that order. In the tests below 1 is AUTOEXEC.BAT and 5 is WIN.INI.
const std::vector<DWORD> kDefaultSet = {3, 8, 1, 5, 6, 7};
// The default set without 7, for the checks on backup counts and CURRENT copies of plain files.
const std::vector<DWORD> kTrackedFiles = {3, 8, 1, 5, 6};

TEST_F(TakeSnapshotTest, TheFirstSnapshotBacksUpEveryTrackedObjectAndCopiesTheFilesToCurrent) {
    TakeOutcome first = Take(nullptr, 1);
    ASSERT_TRUE(first.snapshot) << first.code;
    EXPECT_EQ(first.code, DWORD{COMP_CHANGED});
    EXPECT_EQ(first.description, "Initial Settings");
    EXPECT_EQ(first.snapshot->GetPreserved(), 1);
    EXPECT_EQ(first.snapshot->GetObjectID(), 1u);
    EXPECT_NE(first.snapshot->GetDate(), 0) << "the catalogue's date";

    // Read into a new object, so the checks are on what reached the disk and not on the snapshot
    // just handed back.
    std::unique_ptr<CSnapshot> stored = Read(1);
    EXPECT_EQ(ComponentIDs(*stored), kDefaultSet);
    for (DWORD id : kTrackedFiles) {
        CSnapshotComponent* component = stored->GetComponent(id);
        char text[COMP_FILE_NAME_CHARS];
        component->GetBackupLocation(text, sizeof text);
        EXPECT_STREQ(text, "00000001.QVS") << id;
        EXPECT_EQ(component->GetFileExist(), 1) << id;
        EXPECT_EQ(BackupCount(1, id), 1) << id;
        component->GetFileName(text, sizeof text);
        // Takes what follows the last backslash: C:\WINDOWS\WIN.INI is looked for as
        // CURRENT\WIN.INI. Without a backslash rfind gives npos, adding 1 wraps to 0, and the
        // whole name is kept.
        std::string name = std::string(text).substr(std::string(text).rfind('\\') + 1);
        EXPECT_EQ(ReadHostFile(std::string(kDataDir) + "CURRENT\\" + name), ReadHostFile(text)) << name;
    }
    EXPECT_EQ(GetFileAttributesA("C:\\QVDATA\\CURRENT\\Windows Registry"), INVALID_FILE_ATTRIBUTES);
}

// Each case starts from a first snapshot of a fresh machine, applies its changes and then asks
// again. The code and the decision are checked separately, because a failed comparison gives an
// error code and still no snapshot.
TEST_F(TakeSnapshotTest, TheSecondDecisionSaysWhetherAndWhyASnapshotIsDue) {
    struct Case {
        const char* what;
        std::vector<std::string> changed;
        std::vector<std::string> tracked;
        std::vector<std::string> deleted;
        int due;
        DWORD code;
        const char* description;
        std::vector<std::string> emptyAtFirst = {};  // so missing from the first snapshot
    };
    // In the long description the opening words take 11 characters and the first four names with
    // their blanks 11, 10, 13 and 8, which makes 53. That leaves room for just SYSTEM out of
    // SYSTEM.INI. The last case shows that a newly tracked file displaces the changed ones from
    // the text: WIN.INI changed too but is not named.
    const Case cases[] = {
        {"nothing changed", {}, {}, {}, 0, COMP_UNCHANGED, ""},
        {"one changed WIN.INI", {kWinIni}, {}, {}, 1, COMP_CHANGED, "Changes in WIN.INI"},
        {"a file gone since is no change", {}, {}, {kAutoexec}, 0, COMP_UNCHANGED, ""},
        {"a changed file beside a gone one", {kWinIni}, {}, {kAutoexec}, 1, COMP_CHANGED, "Changes in WIN.INI"},
        {"a changed file whose backup vanished",
         {kWinIni},
         {},
         {"C:\\QVDATA\\00000001.QVS\\00000005.QVB"},
         0,
         COMP_ERROR_NO_BACKUP_FILE,
         ""},
        {"every file changed: cut at 59 characters",
         {"C:\\CONFIG.SYS", "C:\\MSDOS.SYS", kAutoexec, kWinIni, "C:\\WINDOWS\\SYSTEM.INI"},
         {},
         {},
         1,
         COMP_CHANGED,
         "Changes in CONFIG.SYS MSDOS.SYS AUTOEXEC.BAT WIN.INI SYSTEM"},
        {"an empty file, missing from the first snapshot, is no change",
         {},
         {},
         {},
         0,
         COMP_UNCHANGED,
         "",
         {kConfigSys}},
        {"an empty file is not named beside a changed one",
         {kWinIni},
         {},
         {},
         1,
         COMP_CHANGED,
         "Changes in WIN.INI",
         {kConfigSys}},
        {"a newly tracked network file, with a changed one",
         {kWinIni},
         {"C:\\NWCLIENT\\NET.CFG"},
         {},
         1,
         COMP_CHANGED,
         "New Track File(s) : NET.CFG"},
    };
    for (const Case& c : cases) {
        for (const std::string& path : c.emptyAtFirst) WriteHostFile(path, "");
        ASSERT_TRUE(Take(nullptr, 1).snapshot) << c.what;
        // Tracked only after the first snapshot, so that the second decision finds a file the
        // first did not know.
        for (const std::string& path : c.tracked) {
            WriteHostFile(path, "Link Driver NE2000\r\n");
            Track(path);
        }
        for (const std::string& path : c.changed) Change(path);
        // The path may also be a backup: one case deletes 00000005.QVB, the backup of WIN.INI, so
        // the changed file has nothing left to be compared with.
        for (const std::string& path : c.deleted) ASSERT_TRUE(DeleteFileA(path.c_str())) << path;

        std::unique_ptr<CSnapshot> previous = Read(1);
        TakeOutcome second = Take(previous.get(), 2);
        EXPECT_EQ(second.due, c.due) << c.what;
        EXPECT_EQ(second.code, c.code) << c.what;
        EXPECT_EQ(second.description, c.description) << c.what;
        EXPECT_EQ(bool(second.snapshot), bool(c.due)) << c.what;
        if (!c.due) {
            // Take returns before making a directory when nothing is due, so this also shows that
            // the decision itself made none.
            EXPECT_EQ(GetFileAttributesA("C:\\QVDATA\\00000002.QVS"), INVALID_FILE_ATTRIBUTES) << c.what;
        }

        // The test framework rebuilds the fixture per test, not per case, so the loop does it by
        // hand. Otherwise 00000001.QVS would still exist and the next first snapshot could not
        // make it. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// An unchanged object keeps 00000001.QVS as its location; its backup there goes from count 1 to 2,
// and 00000002.QVS gets no file for it. Only 5 has a backup in both directories, each with count
// 1.
TEST_F(TakeSnapshotTest, AChangedFileGetsANewBackupWhileTheOthersShareTheirOlderOnes) {
    ASSERT_TRUE(Take(nullptr, 1).snapshot);
    Change(kWinIni);
    std::unique_ptr<CSnapshot> previous = Read(1);
    TakeOutcome second = Take(previous.get(), 2);
    ASSERT_TRUE(second.snapshot) << second.code;
    EXPECT_EQ(second.snapshot->GetPreserved(), 0);

    std::unique_ptr<CSnapshot> stored = Read(2);
    EXPECT_EQ(ComponentIDs(*stored), kDefaultSet);
    for (DWORD id : kTrackedFiles) {
        const bool changed = id == 5;
        char location[COMP_BACKUP_LOCATION_CHARS];
        stored->GetComponent(id)->GetBackupLocation(location, sizeof location);
        EXPECT_EQ(std::string(location), changed ? "00000002.QVS" : "00000001.QVS") << id;
        EXPECT_EQ(BackupCount(1, id), changed ? 1 : 2) << id;
        EXPECT_EQ(BackupCount(2, id), changed ? 1 : 0) << id;
    }
    EXPECT_EQ(ReadHostFile("C:\\QVDATA\\CURRENT\\WIN.INI"), ReadHostFile(kWinIni));

    // The next decision compares against the new backup.
    EXPECT_EQ(Take(Read(2).get(), 3).code, DWORD{COMP_UNCHANGED});
}

TEST_F(TakeSnapshotTest, ANewlyTrackedFileIsBackedUpAndTheOthersAreCarriedOver) {
    ASSERT_TRUE(Take(nullptr, 1).snapshot);
    WriteHostFile("C:\\NWCLIENT\\NET.CFG", "Link Driver NE2000\r\n");
    Track("C:\\NWCLIENT\\NET.CFG");
    Change(kWinIni);
    TakeOutcome second = Take(Read(1).get(), 2);
    ASSERT_TRUE(second.snapshot) << second.code;

    std::unique_ptr<CSnapshot> stored = Read(2);
    // The new object has ID 9, one above the highest of the default set, and is listed last,
    // behind 7.
    const std::vector<DWORD> withNetwork = {3, 8, 1, 5, 6, 7, 9};
    EXPECT_EQ(ComponentIDs(*stored), withNetwork);
    EXPECT_EQ(BackupCount(2, 9), 1) << "the new object";
    EXPECT_EQ(BackupCount(2, 5), 1) << "a changed file is backed up as usual";
    EXPECT_EQ(BackupCount(1, 3), 2) << "an unchanged file shares its backup";
    EXPECT_EQ(ReadHostFile("C:\\QVDATA\\CURRENT\\NET.CFG"), "Link Driver NE2000\r\n");
}

TEST_F(TakeSnapshotTest, OnlyTheFilesStillTrackedAreComparedAndCarriedOver) {
    ASSERT_TRUE(Take(nullptr, 1).snapshot);
    {
        // AUTOEXEC.BAT is tracked no more; WIN.INI is tracked under its name in lower case.
        CTrackObjectManager tracked(kDataDir);
        ASSERT_TRUE(tracked.GetTrackObjects());
        CTrackObject* autoexec = nullptr;
        // The object to remove is only remembered here and removed after the loop, so the walk is
        // not disturbed.
        for (CTrackObject* object = tracked.GetFirst(); object; object = tracked.GetNext()) {
            if (object->GetObjectID() == 1) autoexec = object;
            // Only the spelling changes and the ID stays 5. The checks below hold only if a
            // difference in case does not make it another file.
            if (object->GetObjectID() == 5) object->SetFileName("c:\\windows\\win.ini");
        }
        ASSERT_TRUE(tracked.RemoveTrackObject(autoexec));
        ASSERT_TRUE(tracked.WriteTrackObjectsToFile());
    }
    Change(kAutoexec);
    // AUTOEXEC.BAT now differs from its backup in snapshot 1, but that no longer matters. Since
    // nothing is due, directory 2 is not made and the id is free for the next Take.
    EXPECT_EQ(Take(Read(1).get(), 2).code, DWORD{COMP_UNCHANGED}) << "a file no longer tracked";

    Change(kWinIni);
    TakeOutcome second = Take(Read(1).get(), 2);
    ASSERT_TRUE(second.snapshot) << second.code;
    EXPECT_EQ(second.description, "Changes in WIN.INI");
    // Object 1 has dropped out between 8 and 5, and the others keep their order.
    EXPECT_EQ(ComponentIDs(*Read(2)), (std::vector<DWORD>{3, 8, 5, 6, 7}));
}

// Nothing is shared across the start of a group: the counts in snapshot 1 stay at 1 for the
// unchanged files too, and each file has a backup in snapshot 2. Without the mark an unchanged
// file would show 2 and 0.
TEST_F(TakeSnapshotTest, AStartOfGroupBacksEveryFileUpAnew) {
    ASSERT_TRUE(Take(nullptr, 1).snapshot);
    Change(kWinIni);
    TakeOutcome second = Take(Read(1).get(), 2, 1);
    ASSERT_TRUE(second.snapshot) << second.code;
    EXPECT_EQ(second.snapshot->GetStartOfGroup(), 1);
    for (DWORD id : kTrackedFiles) {
        EXPECT_EQ(BackupCount(1, id), 1) << id;
        EXPECT_EQ(BackupCount(2, id), 1) << id;
    }
}

TEST_F(TakeSnapshotTest, AFileMissingWhenTheSnapshotIsTakenIsRecordedAsMissing) {
    ASSERT_TRUE(DeleteFileA(kAutoexec));
    TakeOutcome first = Take(nullptr, 1);
    ASSERT_TRUE(first.snapshot) << first.code;
    // The component is still recorded, with its file marked as not existing and no backup made for
    // it.
    EXPECT_EQ(Read(1)->GetComponent(1)->GetFileExist(), 0);
    EXPECT_EQ(BackupCount(1, 1), 0);
    WriteHostFile(kAutoexec, "@ECHO OFF\r\n");

    // Back, and so changed; gone again between the decision and the backup.
    Change(kWinIni);
    std::unique_ptr<CSnapshot> previous = Read(1);
    // Driven step by step and not through Take, because the file has to disappear between the
    // decision and JustDoIt.
    CTakeSnapshot taker(kDataDir, previous.get());
    ASSERT_TRUE(taker.ShouldWeTakeSnapshot(0));
    char location[TAKE_LOCATION_CHARS];
    taker.ComposeLocation(2, location);
    ASSERT_TRUE(CreateDirectoryA("C:\\QVDATA\\00000002.QVS", nullptr));
    ASSERT_TRUE(DeleteFileA(kAutoexec));
    std::unique_ptr<CSnapshot> second(taker.JustDoIt(location, 2));
    ASSERT_TRUE(second) << taker.GetErrorCode();
    char description[SNAP_DESCRIPTION_CHARS];
    second->GetDescription(description, sizeof description);
    // AUTOEXEC.BAT is named because it was there and changed when the decision was made, though it
    // is gone by the time of the backup.
    EXPECT_STREQ(description, "Changes in AUTOEXEC.BAT WIN.INI");
    EXPECT_EQ(Read(2)->GetComponent(1)->GetFileExist(), 0);
    EXPECT_EQ(BackupCount(2, 1), 0);
    EXPECT_EQ(BackupCount(2, 5), 1);
    EXPECT_EQ(GetFileAttributesA("C:\\QVDATA\\CURRENT\\AUTOEXEC.BAT"), INVALID_FILE_ATTRIBUTES);
}

// The monitor's hidden window, as the monitor registers it; it sees the folder check's
// hidden list box come and go.
LRESULT CALLBACK MonitorWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // For this message the low word of wParam is the event and the high word the child's
    // identifier. The property outlasts the child, so the test can ask for it later.
    if (uMsg == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE && HIWORD(wParam) == 786)
        SetPropA(hWnd, "FolderListSeen", reinterpret_cast<HANDLE>(1));
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

TEST_F(TakeSnapshotTest, TheFolderCheckRunsOnTheMonitorsWindowWhenThereIsOne) {
    WNDCLASSA monitorClass{};
    monitorClass.lpfnWndProc = MonitorWindowProc;
    monitorClass.hInstance = GetModuleHandleA(nullptr);
    monitorClass.lpszClassName = "QVANEMON";
    ASSERT_NE(RegisterClassA(&monitorClass), 0);
    // The handle is not passed to Take, so the window has to be found by its class or title.
    HWND monitor = CreateWindowExA(0, "QVANEMON", "QVANEMON", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(monitor, nullptr);

    ASSERT_TRUE(Take(nullptr, 1).snapshot);
    // Must still be unset here, or the last check could not credit the second snapshot with it.
    EXPECT_EQ(GetPropA(monitor, "FolderListSeen"), nullptr) << "the first snapshot has no folders to compare";
    Change(kWinIni);
    ASSERT_TRUE(Take(Read(1).get(), 2).snapshot);
    EXPECT_NE(GetPropA(monitor, "FolderListSeen"), nullptr);

    // The window goes first, since a class cannot be unregistered while a window of it exists.
    DestroyWindow(monitor);
    UnregisterClassA("QVANEMON", GetModuleHandleA(nullptr));
}

// ShouldWeTakeSnapshot is never called here, so there is no snapshot for the setters to change or
// for JustDoIt to take.
TEST_F(TakeSnapshotTest, WithoutAPreparedSnapshotNothingIsTaken) {
    CTakeSnapshot taker(kDataDir, nullptr);
    EXPECT_EQ(taker.GetErrorCode(), 0u);
    EXPECT_EQ(taker.SetDescription("Monitor Enabled"), 0);
    EXPECT_EQ(taker.SetPreserved(0), 0);
    EXPECT_EQ(taker.JustDoIt("00000001.QVS", 1), nullptr);
    EXPECT_EQ(taker.GetErrorCode(), DWORD{TAKE_ERROR_EMPTY_BACKUP_LIST});
    EXPECT_EQ(taker.BackupAllTheCurrentFiles(), 0);
    EXPECT_EQ(taker.GetErrorCode(), DWORD{TAKE_ERROR_EMPTY_BACKUP_LIST});

    char location[TAKE_LOCATION_CHARS];
    EXPECT_EQ(taker.ComposeLocation(12, location), 1);
    EXPECT_STREQ(location, "00000012.QVS");
    // Eight digits are the least and not a fixed width: 12 is padded to 00000012, while this value
    // needs ten. With the extension that is 14 characters, so the buffer must hold 15 with the
    // terminating zero.
    taker.ComposeLocation(0xFFFFFFFF, location);
    EXPECT_STREQ(location, "4294967295.QVS");
}

TEST_F(TakeSnapshotTest, TheManagersDescriptionAndMarkReplaceTheComposedOnes) {
    CTakeSnapshot taker(kDataDir, nullptr);
    ASSERT_TRUE(taker.ShouldWeTakeSnapshot(1));
    EXPECT_EQ(taker.SetDescription(nullptr), 0);
    // Works only after the decision and before JustDoIt: the prepared snapshot exists just in
    // between. A null text is refused.
    EXPECT_EQ(taker.SetDescription("Monitor Enabled"), 1);
    EXPECT_EQ(taker.SetPreserved(0), 1);
    ASSERT_TRUE(CreateDirectoryA("C:\\QVDATA\\00000001.QVS", nullptr));
    // JustDoIt passes ownership to the caller, hence the unique_ptr. The taker keeps nothing, so
    // the second call below returns null.
    std::unique_ptr<CSnapshot> first(taker.JustDoIt("00000001.QVS", 1));
    ASSERT_TRUE(first) << taker.GetErrorCode();
    char description[SNAP_DESCRIPTION_CHARS];
    first->GetDescription(description, sizeof description);
    EXPECT_STREQ(description, "Monitor Enabled");
    // A first snapshot would otherwise be marked preserved.
    EXPECT_EQ(first->GetPreserved(), 0);
    EXPECT_EQ(taker.JustDoIt("00000001.QVS", 1), nullptr) << "the snapshot was handed over";
}

TEST_F(TakeSnapshotTest, AnEmptyTrackFileGivesTheTrackManagersCode) {
    CTrackObjectManager tracked(kDataDir);
    // Replaces the track file of SetUp with one that has no records.
    ASSERT_TRUE(tracked.CreateFileA());
    CTakeSnapshot taker(kDataDir, nullptr);
    // The code is there before any decision is asked for, so the constructor already looks at the
    // track file.
    EXPECT_EQ(taker.GetErrorCode(), 2018u);
    EXPECT_EQ(taker.ShouldWeTakeSnapshot(1), 0);
    EXPECT_GE(taker.GetErrorCode(), 2000u);
    EXPECT_EQ(taker.JustDoIt("00000001.QVS", 1), nullptr);
}

TEST_F(TakeSnapshotTest, ADamagedTrackFileGivesItsDamageRatherThanNothingTracked) {
    ASSERT_TRUE(Take(nullptr, 1).snapshot);
    // With WIN.INI changed a snapshot would otherwise be due, so the 0 below comes from the track
    // file alone.
    Change(kWinIni);
    const std::string path = std::string(kDataDir) + "QVTRACK.DAT";
    // Keeps only the first 700 bytes, so the file has contents but ends early, unlike the empty
    // one of the test above.
    WriteHostFile(path, ReadHostFile(path).substr(0, 700));
    std::unique_ptr<CSnapshot> previous = Read(1);
    CTakeSnapshot taker(kDataDir, previous.get());
    EXPECT_EQ(taker.ShouldWeTakeSnapshot(0), 0);
    // The Win32 code is added to 2000: ERROR_FILE_CORRUPT is 1392, which gives 3392.
    EXPECT_EQ(taker.GetErrorCode(), 2000u + ERROR_FILE_CORRUPT);
}

}  // namespace
}  // namespace qvcomp_test
