/*
 * Replaces the two live registry hives by way of staged copies and a small text record, holding no
 * state in memory between calls. StageHive fills the staged names, SwitchStagedHives writes the
 * record and renames the staged files over the live ones, and FinishHiveSwitch repeats those
 * renames after an interruption. What is on disk decides the next step: staged files without a
 * record are discarded, a record with a staged file means renames remain, and a record alone means
 * the switch is done.
 */
#include "hive_switch.h"

#include <string>

#include <win32/win32.h>

#include "MwCore32.h"
#include "registry_component.h"
#include "registry_files.h"

#define STAGED_SYSTEM_NAME "QVSYSTEM.NEW"
#define STAGED_USER_NAME "QVUSER.NEW"
#define SWITCH_RECORD_NAME "QVHIVES.SWP"
#define SWITCH_RECORD_DRAFT_NAME "QVHIVES.$$$"
#define LIVE_HIVE_ATTRIBUTES (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY)

namespace {

struct HIVE_NAMES {
    LPCSTR lpszLive;
    LPCSTR lpszStaged;
    WORD wSwitchFailure;
};

// System.dat goes first, and is staged first: a staged User.Dat without a staged
// System.dat is a switch half done.
const HIVE_NAMES kHives[] = {
    {REG_SYSTEM_HIVE_NAME, STAGED_SYSTEM_NAME, COMP_ERROR_RESTORE_SYSTEM},
    {REG_USER_HIVE_NAME, STAGED_USER_NAME, COMP_ERROR_RESTORE_USER},
};

// Gives "" when the path cannot be had, so callers test for that before they use it.
std::string WindowsFile(LPCSTR lpszName) {
    CHAR szPath[MAX_PATH];
    return GetLiveRegistryFile(lpszName, szPath) ? szPath : "";
}

// The name the switch record gives, or "" when there is none.
std::string ReadSwitchRecord() {
    std::string strRecord = WindowsFile(SWITCH_RECORD_NAME);
    HANDLE hFile = strRecord.empty() ? INVALID_HANDLE_VALUE
                                     : CreateFileA(strRecord.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return "";
    CHAR szSource[MAX_PATH] = "";
    DWORD cbRead = 0;
    ReadFile(hFile, szSource, sizeof szSource - 1, &cbRead, nullptr);
    CloseHandle(hFile);
    // A failed or empty read leaves cbRead at 0 and so gives "", which callers take as no record.
    szSource[cbRead < sizeof szSource ? cbRead : sizeof szSource - 1] = '\0';
    return szSource;
}

// Written beside its name and renamed over it: the record is there whole or not at all.
BOOL WriteSwitchRecord(LPCSTR lpszSource) {
    std::string strDraft = WindowsFile(SWITCH_RECORD_DRAFT_NAME), strRecord = WindowsFile(SWITCH_RECORD_NAME);
    if (strDraft.empty() || strRecord.empty()) return FALSE;
    HANDLE hFile =
        CreateFileA(strDraft.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return FALSE;
    DWORD cbSource = static_cast<DWORD>(lstrlenA(lpszSource)), cbWritten = 0;
    BOOL bWritten = WriteFile(hFile, lpszSource, cbSource, &cbWritten, nullptr) && cbWritten == cbSource;
    // CloseHandle stands first so that it runs even after a failed write; the draft was opened
    // without sharing and must be closed before the rename.
    bWritten = CloseHandle(hFile) && bWritten;
    if (bWritten && MoveFileExA(strDraft.c_str(), strRecord.c_str(), MOVEFILE_REPLACE_EXISTING)) return TRUE;
    DeleteFileA(strDraft.c_str());
    return FALSE;
}

// Puts a staged hive in place, when it is still staged.
BOOL PutStagedHiveInPlace(const HIVE_NAMES& hive) {
    std::string strStaged = WindowsFile(hive.lpszStaged), strLive = WindowsFile(hive.lpszLive);
    // A missing staged file counts as done, which makes the switch repeatable: cut short after
    // System.dat was renamed, the next run skips it and moves only User.Dat.
    if (strStaged.empty() || !MwFileExists(strStaged.c_str())) return TRUE;
    // Windows keeps its hives read-only; the replacement needs that lifted.
    SetFileAttributesA(strLive.c_str(), FILE_ATTRIBUTE_NORMAL);
    BOOL bMoved = MoveFileExA(strStaged.c_str(), strLive.c_str(), MOVEFILE_REPLACE_EXISTING);
    // Runs after a failed move too, since the old hive is then still there and needs its
    // attributes back.
    SetFileAttributesA(strLive.c_str(), LIVE_HIVE_ATTRIBUTES);
    return bMoved;
}

void DiscardStagedHives() {
    for (const HIVE_NAMES& hive : kHives) {
        std::string strStaged = WindowsFile(hive.lpszStaged);
        if (!strStaged.empty()) DeleteFileA(strStaged.c_str());
    }
}

}  // namespace

WORD StageHive(LPCSTR lpszHive, LPCSTR lpszCopy, WORD wStageFailure) {
    WORD wCode = W95CheckHiveFile(lpszCopy) ? COMP_SUCCESS : COMP_ERROR_DAMAGED_HIVE;
    for (const HIVE_NAMES& hive : kHives) {
        if (wCode != COMP_SUCCESS || lstrcmpiA(hive.lpszLive, lpszHive) != 0) continue;
        std::string strStaged = WindowsFile(hive.lpszStaged);
        // Without MOVEFILE_COPY_ALLOWED this is a pure rename, so the copy must lie on the same
        // volume as the hives.
        if (strStaged.empty() || !MoveFileExA(lpszCopy, strStaged.c_str(), MOVEFILE_REPLACE_EXISTING))
            wCode = wStageFailure;
    }
    // After a successful move nothing is left under this name; the deletion matters for a damaged
    // or unmoved copy.
    DeleteFileA(lpszCopy);
    return wCode;
}

WORD SwitchStagedHives(LPCSTR lpszSource) {
    if (!WriteSwitchRecord(lpszSource)) {
        DiscardStagedHives();
        return COMP_ERROR_RESTORE_SYSTEM;
    }
    // A failure here keeps the record and the staged files not yet moved, so FinishHiveSwitch can
    // try again.
    for (const HIVE_NAMES& hive : kHives)
        if (!PutStagedHiveInPlace(hive)) return hive.wSwitchFailure;
    return COMP_SUCCESS;
}

void FinishHiveSwitch() {
    if (ReadSwitchRecord().empty()) {
        DiscardStagedHives();
        return;
    }
    for (const HIVE_NAMES& hive : kHives)
        if (!PutStagedHiveInPlace(hive)) return;
}

BOOL WasHiveSwitchFrom(LPCSTR lpszSource) {
    // A staged file still present means the switch did not complete, whatever the record says.
    for (const HIVE_NAMES& hive : kHives)
        if (MwFileExists(WindowsFile(hive.lpszStaged).c_str())) return FALSE;
    std::string strSource = ReadSwitchRecord();
    return !strSource.empty() && lstrcmpiA(strSource.c_str(), lpszSource) == 0;
}

void ForgetHiveSwitch() {
    DiscardStagedHives();
    std::string strRecord = WindowsFile(SWITCH_RECORD_NAME);
    if (!strRecord.empty()) DeleteFileA(strRecord.c_str());
}
