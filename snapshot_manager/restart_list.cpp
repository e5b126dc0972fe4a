// The restart list: the components still to be restored across a restart of Windows, in
// memory and in QVRSTART.DAT of the data directory.
#include <cstdio>
#include <new>

#include <win32/win32.h>

#include "FileManager.h"
#include "RestartInfo.h"
#include "component_errors.h"
#include "registry_component.h"
#include "restart_progress.h"
#include "snapshot.h"
#include "snapshot_component.h"
#include "snapshot_manager.h"

void CSnapshotManager::ComposeRestartFileName() {
    int nLength = std::snprintf(m_szRestartFileName, sizeof m_szRestartFileName, "%s%s", m_szDataDirectory,
                                SNAPMAN_RESTART_FILE_NAME);
    // A cut name would be another file; no name makes every use of it fail instead.
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof m_szRestartFileName) m_szRestartFileName[0] = '\0';
}

void CSnapshotManager::EmptyRestartList() {
    if (m_pRestartList) m_pRestartList->RemoveAll();
}

int CSnapshotManager::AddComponentToRestartList(CSnapshot* pSnapshot, CSnapshotComponent* pComponent) {
    SetErrorCode(0);
    if (!m_pRestartList) m_pRestartList = new (std::nothrow) CGenList;
    if (!m_pRestartList) {
        SetErrorCode(SNAPMAN_ERROR_NO_OBJECT);
        return 0;
    }
    const int nCountBefore = m_pRestartList->GetCount();
    auto append = [&](const CSnapshot* pOwner) {
        tagRESTARTINFO record;
        record.byStartOfGroup = pOwner->GetStartOfGroup();
        record.dwSnapshotID = pOwner->GetObjectID();
        record.dwComponentID = pComponent->GetObjectID();
        if (m_pRestartList->AddTail(reinterpret_cast<DWORD_PTR>(&record), sizeof record)) return 1;
        SetErrorCode(SNAPMAN_ERROR_NO_OBJECT);
        return 0;
    };
    int bAdded = 1;
    switch (pComponent->TypeOfObject()) {
    case COMP_RESTORES_ITSELF: bAdded = append(pSnapshot); break;
    case COMP_RESTORES_BY_REPLAY:
        bAdded = ForEachSnapshotOfGroupUpTo(pSnapshot, [&](CSnapshot* pMember) {
            if (pMember->ReadComponents()) return append(pMember);
            SetErrorCode(pMember->GetErrorCode());
            return 0;
        });
        break;
    default: break;
    }
    // Part of a group would restore the registry to a state no snapshot had.
    while (!bAdded && m_pRestartList->GetCount() > nCountBefore)
        m_pRestartList->RemoveAt(m_pRestartList->GetTailPosition(), 1);
    return bAdded;
}

int CSnapshotManager::WriteTheRestartInformationToFile() {
    SetErrorCode(0);
    ComposeRestartFileName();
    // The progress of an older list would skip records of this one, and an older switch
    // of the hives would be taken for this list's.
    CRegistryComponent::EndEarlierHiveSwitch();
    if (!CRestartProgress(m_szDataDirectory).Forget()) {
        SetErrorCode(GetLastError());
        return 0;
    }
    CFileManager file(m_szRestartFileName);
    int bWritten = file.Create(CFileManager::MODE_READWRITE);
    DWORD dwPosition = m_pRestartList && bWritten ? m_pRestartList->GetHeadPosition() : 0;
    while (bWritten && dwPosition) {
        const auto* pRecord = reinterpret_cast<const tagRESTARTINFO*>(m_pRestartList->GetNext(&dwPosition));
        bWritten = file.Write(pRecord, sizeof *pRecord, FILE_END);
    }
    if (bWritten) return 1;
    SetErrorCode(file.GetErrorCode());
    // A list cut short must not be worked off by a later start in restart mode.
    DeleteFileA(m_szRestartFileName);
    return 0;
}
