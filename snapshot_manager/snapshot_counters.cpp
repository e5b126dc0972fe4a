// The control records of QVCONTRL.DAT: snapshot IDs, the number kept, the restored status.
#include <win32/win32.h>

#include "snapshot_manager.h"

// Reads and writes the control values through a CControlObjectManager made afresh on the data
// directory for each call, so no value is held between calls. ReadControlValue is the shared
// reader: its caller passes the getter as a member pointer, and success is judged by the error
// code, because 0 can be a stored value.
int CSnapshotManager::ReadControlValue(DWORD dwTag, CONTROLREADER pfnRead, DWORD& dwValue) {
    CControlObjectManager control(m_szDataDirectory);
    dwValue = (control.*pfnRead)(dwTag);
    if (control.GetErrorCode() == 0) return 1;
    SetErrorCode(SNAPMAN_ERROR_LIST_OR_CONTROL);
    return 0;
}

DWORD CSnapshotManager::GetMaxNoofSnapshots() {
    DWORD dwValue = 0;
    return ReadControlValue(CONTROL_TAG_SCOU, &CControlObjectManager::GetFrequency, dwValue) ? dwValue : 0;
}

DWORD CSnapshotManager::GetNoofSnapshotsConfigured() {
    DWORD dwValue = 0;
    return ReadControlValue(CONTROL_TAG_SCOU, &CControlObjectManager::GetEndNo, dwValue) ? dwValue : 0;
}

int CSnapshotManager::SetNoofSnapshotsToConfigure(DWORD dwCount) {
    CControlObjectManager control(m_szDataDirectory);
    if (control.SetEndNo(CONTROL_TAG_SCOU, dwCount)) return 1;
    SetErrorCode(SNAPMAN_ERROR_LIST_OR_CONTROL);
    return 0;
}

int CSnapshotManager::SetRestoredStatus(DWORD dwValue) {
    CControlObjectManager control(m_szDataDirectory);
    return control.SetEndNo(CONTROL_TAG_REST, dwValue);
}

DWORD CSnapshotManager::GenerateNewSnapshotID() {
    CControlObjectManager control(m_szDataDirectory);
    DWORD dwID = control.GenerateNewID(CONTROL_TAG_SHOT);
    // SetErrorCode adds its base, so SNAPMAN_ERROR_NO_NEW_ID (5001) is kept as 10001.
    if (!dwID) SetErrorCode(SNAPMAN_ERROR_NO_NEW_ID);
    return dwID;
}
