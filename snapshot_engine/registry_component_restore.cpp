// The registry component's restore, its replay of a stored log and its deletion.
#include <initializer_list>
#include <new>

#include <win32/win32.h>

#include "MwCore32.h"
#include "qvcomp32.h"
#include "reg_change_restorer.h"
#include "registry_component.h"
#include "registry_files.h"
#include "resource_ids.h"

// A hive being put back is written here first and then renamed over the live one, so
// that no reader ever sees half of it.
#define HIVE_RESTORE_NAME "QVHIVE.NEW"
#define RESTART_NOTICE_MS 1500
#define LIVE_HIVE_ATTRIBUTES (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY)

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

int CRegistryComponent::RestoreBase(LPCSTR) {
    for (HKEY hRoot : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG})
        RegFlushKey(hRoot);
    if (!RestoreHive(REG_SYSTEM_HIVE_NAME, COMP_ERROR_RESTORE_SYSTEM)) return 0;
    if (!RestoreHive(REG_USER_HIVE_NAME, COMP_ERROR_RESTORE_USER)) return 0;
    AnnounceRestart();
    return 1;
}

int CRegistryComponent::RestoreHive(LPCSTR lpszName, DWORD dwCopyFailure) {
    CHAR szBackup[MAX_PATH];
    BackupDirectoryFile(lpszName, szBackup);
    if (!szBackup[0] || !MwFileExists(szBackup)) {
        m_dwErrorCode = COMP_ERROR_NO_BACKUP_FILE;
        return 0;
    }
    CHAR szTemp[MAX_PATH];
    GetTempFileNameA(szTemp, sizeof szTemp);
    m_dwErrorCode = ExtractBackupFile(szBackup, szTemp);
    if (m_dwErrorCode != COMP_SUCCESS) {
        MwDeleteFile(szTemp);
        return 0;
    }
    CHAR szLive[MAX_PATH], szBeside[MAX_PATH];
    int bCopied = GetLiveRegistryFile(lpszName, szLive) && GetLiveRegistryFile(HIVE_RESTORE_NAME, szBeside) &&
                  MwCopyFile(szBeside, szTemp);
    if (bCopied) {
        // Windows keeps its hives read-only; the replacement needs that lifted.
        SetFileAttributesA(szLive, FILE_ATTRIBUTE_NORMAL);
        bCopied = MoveFileExA(szBeside, szLive, MOVEFILE_REPLACE_EXISTING);
    }
    if (!bCopied) MwDeleteFile(szBeside);
    SetFileAttributesA(szLive, LIVE_HIVE_ATTRIBUTES);
    MwDeleteFile(szTemp);
    if (!bCopied) {
        m_dwErrorCode = dwCopyFailure;
        return 0;
    }
    return 1;
}

void CRegistryComponent::AnnounceRestart() {
    HINSTANCE hInstance = QvComp32Instance();
    MwStringMessageBox(nullptr, hInstance, IDS_REGISTRY_RESTART, IDS_CAPTION_REBOOT, MB_OK | MB_ICONINFORMATION);
    HWND hNotice = MwShowNotice(nullptr, hInstance, IDS_RESTART_BY_HAND);
    SleepEx(RESTART_NOTICE_MS, TRUE);
    MwRestartWindows();  // returns only when the restart was refused
    if (hNotice) MwCloseNotice(hNotice);
}

int CRegistryComponent::ExtractVadidiIni(LPCSTR lpszDestination) {
    CHAR szBackup[MAX_PATH];
    BackupDirectoryFile(REG_CHANGE_LOG_NAME, szBackup);
    if (!szBackup[0] || !MwFileExists(szBackup)) {
        m_dwErrorCode = COMP_ERROR_NO_BACKUP_FILE;
        return 0;
    }
    m_dwErrorCode = ExtractBackupFile(szBackup, lpszDestination);
    return m_dwErrorCode == COMP_SUCCESS;
}

int CRegistryComponent::RestoreVadidiIni() {
    CHAR szTemp[MAX_PATH];
    GetTempFileNameA(szTemp, sizeof szTemp);
    if (!ExtractVadidiIni(szTemp)) {
        MwDeleteFile(szTemp);
        return 0;
    }
    int nResult = 0;
    CRegChangeRestorer* pRestorer = new (std::nothrow) CRegChangeRestorer(szTemp);
    if (!pRestorer)
        m_dwErrorCode = COMP_ERROR_MAPPING;
    else if (pRestorer->GetErrorCode() != REGLOG_ERROR_NONE)
        m_dwErrorCode = pRestorer->GetErrorCode();
    else if (!pRestorer->WalkLog())
        m_dwErrorCode = pRestorer->GetErrorCode();
    else
        nResult = 1;
    delete pRestorer;
    DiscardTemporaryLog(szTemp);
    return nResult;
}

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
    if (!bAnyPresent) m_dwErrorCode = COMP_ERROR_NO_BACKUP_FILE;
    // The snapshot directory goes once it is empty.
    CHAR szDirectory[MAX_PATH];
    ConstructBackupFileName(szDirectory);
    MwDropTrailingBackslash(szDirectory);
    DeleteIfDirEmpty(szDirectory);
    return bAnyPresent;
}
