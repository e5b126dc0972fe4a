/*
 * Builds the starting state the tests share and wraps the steps they repeat. SetUp gives the
 * looked-at files fixed contents and stamps before it makes the data directory. After that the
 * tests act through TIMELOOM.EXE, except StampSnapshot, which edits the snapshot list directly.
 */
#include "timeloom_machine.h"

#include <cstdio>
#include <sstream>

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "SnapshotFile.h"
#include "TrackFile.h"
#include "track_object_manager.h"

namespace timeloom_test {

void TimeloomMachine::SetUp() {
    SuiteMachine::SetUp();
    // Known contents and stamps for the files the tests look at, and stamps for the
    // other tracked ones.
    for (const char* path : {"C:\\CONFIG.SYS", "C:\\MSDOS.SYS", "C:\\AUTOEXEC.BAT", "C:\\WINDOWS\\System.dat"})
        SetHostFileTime(path, kNoon15March1998);
    ChangeFile(kWinIni, "[windows]\r\nload=\r\nrun=\r\n\r\n[Desktop]\r\nWallpaper=(None)\r\n");
    ChangeFile(kSystemIni, "[boot]\r\nshell=Explorer.exe\r\n");
    PrepareDataDirectory(kDataDir);
}

void TimeloomMachine::PrepareDataDirectory(const char* lpszDirectory) {
    ASSERT_TRUE(CreateDirectoryA(lpszDirectory, nullptr));
    // The control records come first, because the ID of the extra tracked file is generated from
    // them below.
    CControlObjectManager control(lpszDirectory);
    ASSERT_TRUE(control.CreateControlRecords());
    CTrackObjectManager tracked(lpszDirectory);
    ASSERT_TRUE(tracked.CreateFileA());
    ASSERT_TRUE(tracked.CreateTrackRecords());
    CTrackFile trackFile(lpszDirectory);
    ASSERT_TRUE(trackFile.Open(CFileManager::MODE_READWRITE));
    tagTRACKINFO missing = {};
    missing.dwObjectID = control.GenerateNewID(CONTROL_TAG_COMP);
    missing.wObjectType = TRACK_TYPE_TEXT;
    lstrcpynA(missing.szFileName, kMissingFile, sizeof missing.szFileName);
    lstrcpynA(missing.szFileDescription, "Network File", sizeof missing.szFileDescription);
    ASSERT_TRUE(trackFile.Add(&missing));
    CSnapshotFile list(lpszDirectory);
    ASSERT_TRUE(list.Create(CFileManager::MODE_READWRITE));
}

w95::HostCommandResult TimeloomMachine::Timeloom(const std::vector<std::string>& args) const {
    return RunSuiteProgram("TIMELOOM.EXE", args);
}

// When no snapshot was taken the text does not match, the check fails and the answer is 0. EXPECT
// is used because ASSERT cannot return from a function with a value.
DWORD TimeloomMachine::Take() {
    w95::HostCommandResult result = Timeloom({"take"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    unsigned long ulID = 0;
    EXPECT_EQ(std::sscanf(result.out.c_str(), "Took snapshot %lu:", &ulID), 1) << result.out;
    return static_cast<DWORD>(ulID);
}

void TimeloomMachine::ChangeFile(const char* lpszPath, const std::string& text) {
    WriteHostFile(lpszPath, text);
    // Stamped after the write, so that writing cannot replace the chosen time.
    SetHostFileTime(lpszPath, m_lNextStamp);
    m_lNextStamp += 2;  // DOS times count in two seconds
}

void TimeloomMachine::StampSnapshot(DWORD dwObjectID, WORD wDate, WORD wTime) const {
    CSnapshotFile list(kDataDir);
    ASSERT_TRUE(list.Open(CFileManager::MODE_READWRITE));
    tagSNAPSHOTINFO info = {};
    info.dwObjectID = dwObjectID;
    // Reads the whole record by its ID first, so that Update changes just the date and time.
    ASSERT_TRUE(list.GetObjectInfo(&info));
    info.wDate = wDate;
    info.wTime = wTime;
    ASSERT_TRUE(list.Update(&info));
}

// A closing newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> TimeloomMachine::Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace timeloom_test
