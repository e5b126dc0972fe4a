// Whether a registry component's stored data can be restored, and what a restore cut
// short left of its hives.
#include <win32/win32.h>

#include "MwCore32.h"
#include "hive_switch.h"
#include "registry_component.h"
#include "registry_files.h"

int CRegistryComponent::VerifyBackup() {
    m_dwErrorCode = COMP_SUCCESS;
    if (m_dwReservedData & REGCOMP_UNCHANGED_BIT) return 1;
    if (!m_byFileExist) {
        m_dwErrorCode = COMP_ERROR_NOT_BACKED_UP;
        return 0;
    }
    // A group's start is restored from its hives alone, a later snapshot from its log.
    if (HasBackupFile(REG_SYSTEM_HIVE_NAME))
        return CheckStoredHive(REG_SYSTEM_HIVE_NAME) && CheckStoredHive(REG_USER_HIVE_NAME);
    return WalkStoredLog(false);
}

int CRegistryComponent::CheckStoredHive(LPCSTR lpszName) {
    CHAR szTemp[MAX_PATH];
    GetTempFileNameA(szTemp, sizeof szTemp);
    if (ExtractBackupDirectoryFile(lpszName, szTemp) && !W95CheckHiveFile(szTemp))
        m_dwErrorCode = COMP_ERROR_DAMAGED_HIVE;
    MwDeleteFile(szTemp);
    return m_dwErrorCode == COMP_SUCCESS;
}

int CRegistryComponent::HaveHivesBeenPutBack() {
    FinishHiveSwitch();
    CHAR szDirectory[MAX_PATH];
    ConstructBackupFileName(szDirectory);
    return WasHiveSwitchFrom(szDirectory) ? 1 : 0;
}

void CRegistryComponent::FinishCutHiveSwitch() {
    FinishHiveSwitch();
}

void CRegistryComponent::EndEarlierHiveSwitch() {
    FinishHiveSwitch();
    ForgetHiveSwitch();
}
