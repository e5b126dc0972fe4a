// The registry component's state queries, its backup and its dump.
#include "registry_component.h"

#include <initializer_list>

#include <win32/win32.h>

#include "MwCore32.h"
#include "hivler.h"
#include "reg_change_reader.h"
#include "registry_files.h"

#define HIVE_COPY_DIRECTORY "QVTEMP1"
#define HIVE_COPY_NAME "\\TEMP.DAT"

CRegistryComponent::CRegistryComponent(LPCSTR lpszDataDirectory, int bStartOfGroup)
    : CSnapshotComponent(lpszDataDirectory, bStartOfGroup) {
    m_uFileType = COMP_FILE_BINARY;
}

CRegistryComponent::~CRegistryComponent() = default;

WORD CRegistryComponent::TypeOfObject() {
    return COMP_RESTORES_BY_REPLAY;
}

void CRegistryComponent::BackupDirectoryFile(LPCSTR lpszName, LPSTR lpszPath) {
    ConstructBackupFileName(lpszPath);
    // Counts the separator and leaves room for the terminator: a directory of 248 characters and a
    // name of 10 give 259 and fit, one character more is refused.
    if (lstrlenA(lpszPath) + 1 + lstrlenA(lpszName) >= MAX_PATH) {
        lpszPath[0] = '\0';  // names nothing, so it is never there
        return;
    }
    lstrcatA(lpszPath, "\\");
    lstrcatA(lpszPath, lpszName);
}

int CRegistryComponent::HasBackupFile(LPCSTR lpszName) {
    CHAR szPath[MAX_PATH];
    BackupDirectoryFile(lpszName, szPath);
    return szPath[0] && MwFileExists(szPath);
}

// Only stored hives call for a restart; a change log is replayed into the running registry.
int CRegistryComponent::WillYouRebootAfterRestore() {
    if (m_dwReservedData & REGCOMP_UNCHANGED_BIT) return 0;
    return HasBackupFile(REG_SYSTEM_HIVE_NAME) || HasBackupFile(REG_USER_HIVE_NAME);
}

int CRegistryComponent::IsCurrentFileExist() {
    int bExists = 1;
    for (LPCSTR lpszHive : {REG_SYSTEM_HIVE_NAME, REG_USER_HIVE_NAME}) {
        CHAR szLive[MAX_PATH];
        if (!GetLiveRegistryFile(lpszHive, szLive) || MwGetFileSize(szLive) < 1) bExists = 0;
    }
    // The answer is kept because CompareContents, VerifyBackup, Restore and Delete refuse to work
    // on a component whose m_byFileExist is 0.
    m_byFileExist = static_cast<BYTE>(bExists);
    return bExists;
}

// The result travels in m_dwErrorCode, where Backup reads it. A log whose path cannot be had
// counts as unchanged.
void CRegistryComponent::Compare() {
    CHAR szLog[MAX_PATH];
    int bChanged = GetLiveRegistryFile(REG_CHANGE_LOG_NAME, szLog) && ChangeLogHasChanges(szLog);
    m_dwErrorCode = bChanged ? COMP_CHANGED : COMP_UNCHANGED;
}

void CRegistryComponent::CompareContents() {
    if (!m_byFileExist)
        m_dwErrorCode = COMP_ERROR_NOT_BACKED_UP;
    else if ((m_dwReservedData & REGCOMP_UNCHANGED_BIT) || !HasBackupFile(REG_CHANGE_LOG_NAME))
        m_dwErrorCode = COMP_UNCHANGED;
    else
        m_dwErrorCode = COMP_CHANGED;
}

int CRegistryComponent::Backup(LPCSTR lpszLocation, int bCompress) {
    Compare();
    // The start of a group is stored even when nothing changed, since later snapshots hold only
    // changes.
    if (m_bStartOfGroup || m_dwErrorCode == COMP_CHANGED) {
        TakeBackup(lpszLocation, bCompress);
    } else {
        m_dwReservedData |= REGCOMP_UNCHANGED_BIT;
        SetDateTime();  // the stamp is only shown; a failure to read it changes nothing
        // Replaces COMP_UNCHANGED, and any code SetDateTime left, as storing nothing is a success
        // here.
        m_dwErrorCode = COMP_SUCCESS;
    }
    return m_dwErrorCode == COMP_SUCCESS;
}

int CRegistryComponent::ForceBackup(LPCSTR lpszLocation, int bCompress) {
    int bWasStartOfGroup = m_bStartOfGroup;
    // TakeBackup decides by this flag whether to copy the hives, so it is raised for the one call
    // and then put back.
    m_bStartOfGroup = 1;
    int nResult = TakeBackup(lpszLocation, bCompress);
    m_bStartOfGroup = bWasStartOfGroup;
    return nResult;
}

// Stores the hives for a group's start, then the change log for any snapshot. The first failure
// skips the remaining steps and leads to the clean-up of the directory.
int CRegistryComponent::TakeBackup(LPCSTR lpszLocation, int) {
    // Clears an unchanged bit from an earlier backup, which would make Restore and Delete return
    // at once without touching the stored files.
    m_dwReservedData = 0;
    SetBackupLocation(lpszLocation);
    CHAR szDirectory[MAX_PATH];
    ConstructBackupFileName(szDirectory);
    if (!szDirectory[0] || !MwCreateDirectory(szDirectory)) {
        m_dwErrorCode = COMP_ERROR_CREATE_BACKUP_DIR;
        return 0;
    }
    int bStored = 1;
    int bLogStored = 0;
    if (m_bStartOfGroup) {
        for (LPCSTR lpszHive : {REG_SYSTEM_HIVE_NAME, REG_USER_HIVE_NAME}) {
            CHAR szLive[MAX_PATH], szBackup[MAX_PATH];
            BackupDirectoryFile(lpszHive, szBackup);
            bStored = GetLiveRegistryFile(lpszHive, szLive) && MwFileExists(szLive) && szBackup[0] &&
                      SafeCreateBackupFile(szLive, szBackup, 1, COMP_FILE_BINARY) == COMP_SUCCESS;
            if (!bStored) break;
        }
    }
    if (bStored) bStored = StoreChangeLog(&bLogStored);
    if (bStored) SetDateTime();
    if (!bStored) {
        // Four characters beyond MAX_PATH hold the "\*.*" added to the longest directory name.
        CHAR szPattern[MAX_PATH + 4];
        wsprintfA(szPattern, "%s\\*.*", szDirectory);
        MwDeleteMatchingFiles(szPattern);
        MwRemoveEmptyDirectory(szDirectory);
    } else if (!m_bStartOfGroup && !bLogStored) {
        // Every change cancelled out, or the log was gone: the registry is unchanged, as
        // if the log had never held anything, rather than a backup with nothing in it.
        m_dwReservedData |= REGCOMP_UNCHANGED_BIT;
        MwRemoveEmptyDirectory(szDirectory);
    }
    // A failed store was cleared away above and still ends as a success, overwriting whatever code
    // its steps left. Only a backup directory that could not be made has returned 0 before this
    // point.
    m_dwErrorCode = COMP_SUCCESS;
    return 1;
}

// Consolidates the live log in place, then stores what remains. No changes, or changes that cancel
// out, give 1 with *pbLogStored 0; a stored log gives 1 and 1; a failed consolidation or copy
// gives 0 and 0. TakeBackup needs both answers to tell an unchanged registry from a failure.
int CRegistryComponent::StoreChangeLog(int* pbLogStored) {
    *pbLogStored = 0;
    CHAR szLog[MAX_PATH];
    if (!GetLiveRegistryFile(REG_CHANGE_LOG_NAME, szLog) || !ChangeLogHasChanges(szLog)) return 1;
    WriteCompanyMark();
    WORD wResult = LOWORD(ParseRegistryOutPut(szLog));
    WriteCompanyMark();
    int bStored = 0;
    if (wResult == HIVLER_SUCCESS) {
        // Has to come before the log is judged and copied below, because both work on the file and
        // not on the profile cache.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, szLog);  // the consolidation is on disk
        CHAR szBackup[MAX_PATH];
        BackupDirectoryFile(REG_CHANGE_LOG_NAME, szBackup);
        if (IsNothingLeftToReplay(szLog))
            bStored = 1;  // nothing to keep
        else
            bStored = *pbLogStored =
                szBackup[0] && CreateBackupFile(szLog, szBackup, 1, COMP_FILE_TEXT) == COMP_SUCCESS;
    } else {
        RecordConsolidationFailure(wResult);
    }
    // The log is used up either way: the next one starts from this snapshot.
    MwDeleteFile(szLog);
    return bStored;
}

// Works in two steps: the live hive is copied to TEMP.DAT, and the backup file is made from that
// copy, not from the file Windows has in use. The copy is deleted whether or not the second step
// worked.
WORD CRegistryComponent::SafeCreateBackupFile(LPCSTR lpszSource, LPCSTR lpszBackup, int bCompress, UINT uFileType) {
    CHAR szCopyDirectory[MAX_PATH];
    // "\TEMP.DAT" has 9 characters, so a directory of up to 250 fits with its terminator;
    // wsprintfA below checks no length itself.
    if (!GetLiveRegistryFile(HIVE_COPY_DIRECTORY, szCopyDirectory) ||
        lstrlenA(szCopyDirectory) + lstrlenA(HIVE_COPY_NAME) >= MAX_PATH)
        return COMP_ERROR_CREATE_BACKUP;
    // The directory stays between copies; only its files go.
    if (!MwDirectoryExists(szCopyDirectory) && !MwCreateDirectory(szCopyDirectory)) return COMP_ERROR_CREATE_BACKUP;
    CHAR szCopy[MAX_PATH];
    wsprintfA(szCopy, "%s%s", szCopyDirectory, HIVE_COPY_NAME);
    // Stays the answer when the hive copy fails; otherwise CreateBackupFile's code replaces it.
    WORD wCode = COMP_ERROR_CREATE_BACKUP;
    if (W95CopyHiveFile(lpszSource, szCopy)) {
        // The copy takes the live hive's system, hidden and read-only attributes along.
        SetFileAttributesA(szCopy, FILE_ATTRIBUTE_NORMAL);
        wCode = CreateBackupFile(szCopy, lpszBackup, bCompress, uFileType);
    }
    CHAR szPattern[MAX_PATH + 4];
    wsprintfA(szPattern, "%s\\*.*", szCopyDirectory);
    MwDeleteMatchingFiles(szPattern);
    return wCode;
}

// On failure the old stamp stays and m_dwErrorCode is set; Backup and TakeBackup both overwrite
// that code afterwards.
int CRegistryComponent::SetDateTime() {
    CHAR szLive[MAX_PATH];
    MWFILESTAMP stamp;
    if (!GetLiveRegistryFile(REG_SYSTEM_HIVE_NAME, szLive) || !MwGetFileStamp(szLive, &stamp)) {
        m_dwErrorCode = COMP_ERROR_FILE_INFO;
        return 0;
    }
    m_wDate = stamp.wDosDate;
    m_wTime = stamp.wDosTime;
    m_dwSize = stamp.dwSize;
    return 1;
}

void CRegistryComponent::Dump() {
    OutputDebugStringA("RegistryComponent\n");
    CSnapshotComponent::Dump();
}
