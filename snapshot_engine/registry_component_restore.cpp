// The registry component's restore, its replay of a stored log and its deletion.
#include <initializer_list>
#include <new>

#include <win32/win32.h>

#include "MwCore32.h"
#include "hive_switch.h"
#include "qvcomp32.h"
#include "reg_change_checker.h"
#include "reg_change_restorer.h"
#include "registry_component.h"
#include "registry_files.h"
#include "resource_ids.h"

// How long the notice stands before the restart is asked for.
#define RESTART_NOTICE_MS 1500

// The stored files choose the way back: with a System hive copy both hives are replaced and
// Windows restarts, without one the change log is replayed. An unchanged snapshot has nothing to
// put back and succeeds.
int CRegistryComponent::Restore() {
    m_dwErrorCode = COMP_SUCCESS;
    if (m_dwReservedData & REGCOMP_UNCHANGED_BIT) return 1;
    if (!m_byFileExist) {
        m_dwErrorCode = COMP_ERROR_NOT_BACKED_UP;
        return 0;
    }
    if (!HasBackupFile(REG_SYSTEM_HIVE_NAME)) return RestoreVadidiIni();
    CHAR szDirectory[MAX_PATH];
    ConstructBackupFileName(szDirectory);
    return RestoreBase(szDirectory);
}

int CRegistryComponent::RestoreBase(LPCSTR lpszBackupDirectory) {
    // Writes pending registry changes out to the hive files before those files are replaced.
    for (HKEY hRoot : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG})
        RegFlushKey(hRoot);
    // What an earlier restore cut short ends first; this one then begins afresh.
    FinishHiveSwitch();
    ForgetHiveSwitch();
    // Both hives are staged and checked before either replaces a live one.
    if (!StageStoredHive(REG_SYSTEM_HIVE_NAME, COMP_ERROR_RESTORE_SYSTEM) ||
        !StageStoredHive(REG_USER_HIVE_NAME, COMP_ERROR_RESTORE_USER)) {
        ForgetHiveSwitch();
        return 0;
    }
    // The backup directory names whose hives are switched in; HaveHivesBeenPutBack later asks for
    // the same directory to see whether this restore already took place.
    m_dwErrorCode = SwitchStagedHives(lpszBackupDirectory);
    if (m_dwErrorCode != COMP_SUCCESS) return 0;
    // Can return when the restart was refused; the restore still counts as done, since the hives
    // were switched.
    AnnounceRestart();
    return 1;
}

// Sets m_dwErrorCode on every path, success included, so callers need not reset it first.
int CRegistryComponent::ExtractBackupDirectoryFile(LPCSTR lpszName, LPCSTR lpszDestination) {
    CHAR szBackup[MAX_PATH];
    BackupDirectoryFile(lpszName, szBackup);
    if (!szBackup[0] || !MwFileExists(szBackup)) {
        m_dwErrorCode = COMP_ERROR_NO_BACKUP_FILE;
        return 0;
    }
    m_dwErrorCode = ExtractBackupFile(szBackup, lpszDestination);
    return m_dwErrorCode == COMP_SUCCESS;
}

// wCopyFailure lets one method serve both hives while a failed copy still tells them apart: 4222
// for System.dat, 4223 for User.Dat.
int CRegistryComponent::StageStoredHive(LPCSTR lpszName, WORD wCopyFailure) {
    CHAR szTemp[MAX_PATH];
    GetTempFileNameA(szTemp, sizeof szTemp);
    if (!ExtractBackupDirectoryFile(lpszName, szTemp)) {
        MwDeleteFile(szTemp);
        return 0;
    }
    m_dwErrorCode = StageHive(lpszName, szTemp, wCopyFailure);
    return m_dwErrorCode == COMP_SUCCESS;
}

void CRegistryComponent::AnnounceRestart() {
    HINSTANCE hInstance = QvComp32Instance();
    MwStringMessageBox(nullptr, hInstance, IDS_REGISTRY_RESTART, IDS_CAPTION_REBOOT, MB_OK | MB_ICONINFORMATION);
    // The notice stays up while Windows restarts and is closed only if the restart call comes
    // back.
    HWND hNotice = MwShowNotice(nullptr, hInstance, IDS_RESTART_BY_HAND);
    SleepEx(RESTART_NOTICE_MS, TRUE);
    MwRestartWindows();  // returns only when the restart was refused
    if (hNotice) MwCloseNotice(hNotice);
}

int CRegistryComponent::ExtractVadidiIni(LPCSTR lpszDestination) {
    return ExtractBackupDirectoryFile(REG_CHANGE_LOG_NAME, lpszDestination);
}

int CRegistryComponent::RestoreVadidiIni() {
    return WalkStoredLog(true);
}

// Restore and VerifyBackup share this walk, so a check goes through the same extraction and
// reading as a replay. The reader's class alone decides whether records are applied. The temporary
// log is discarded whatever the outcome.
int CRegistryComponent::WalkStoredLog(bool bReplay) {
    CHAR szTemp[MAX_PATH];
    GetTempFileNameA(szTemp, sizeof szTemp);
    if (!ExtractVadidiIni(szTemp)) {
        MwDeleteFile(szTemp);
        return 0;
    }
    int nResult = 0;
    // The cast gives both arms of the conditional one common pointer type, which they would
    // otherwise lack.
    CRegChangeReader* pReader = bReplay ? static_cast<CRegChangeReader*>(new (std::nothrow) CRegChangeRestorer(szTemp))
                                        : new (std::nothrow) CRegChangeChecker(szTemp);
    if (!pReader)
        m_dwErrorCode = COMP_ERROR_MAPPING;
    else if (pReader->GetErrorCode() != REGLOG_ERROR_NONE)
        m_dwErrorCode = pReader->GetErrorCode();
    else if (!pReader->WalkLog())
        m_dwErrorCode = pReader->GetErrorCode();
    else
        nResult = 1;
    // The reader is destroyed before its log file is discarded.
    delete pReader;
    DiscardTemporaryLog(szTemp);
    return nResult;
}

// Deletes whichever of the three files are there: a later snapshot that holds only a log skips
// both hive names. The first failure returns at once and leaves the remaining files, so a further
// call can go on with them.
int CRegistryComponent::Delete() {
    m_dwErrorCode = COMP_SUCCESS;
    if (m_dwReservedData & REGCOMP_UNCHANGED_BIT) return 1;
    if (!m_byFileExist) {
        m_dwErrorCode = COMP_ERROR_NOT_BACKED_UP;
        return 0;
    }
    int bAnyPresent = 0;
    for (LPCSTR lpszName : {REG_SYSTEM_HIVE_NAME, REG_USER_HIVE_NAME, REG_CHANGE_LOG_NAME}) {
        CHAR szBackup[MAX_PATH];
        BackupDirectoryFile(lpszName, szBackup);
        if (!szBackup[0] || !MwFileExists(szBackup)) continue;
        bAnyPresent = 1;
        // The last file to go takes the backup directory with it.
        m_dwErrorCode = DeleteBackupFile(szBackup);
        if (m_dwErrorCode != COMP_SUCCESS) return 0;
    }
    // Finding no file is reported as an error, yet the directory is still tidied up below.
    if (!bAnyPresent) m_dwErrorCode = COMP_ERROR_NO_BACKUP_FILE;
    // The snapshot directory goes once it is empty.
    CHAR szDirectory[MAX_PATH];
    ConstructBackupFileName(szDirectory);
    MwDropTrailingBackslash(szDirectory);
    DeleteIfDirEmpty(szDirectory);
    return bAnyPresent;
}
