// TLSTANDIN.EXE, installed as timeloom.exe: the snapshot program as far as a restore
// needs it. Without arguments, as the WIN.INI run line starts it, it finishes a pending
// restore of the data directory that OpenQuivane finds. "snapshot DATADIR ID" restores a
// snapshot, "component DATADIR ID COMPONENT" one of its components. Prints "RESULT CODE"
// ("idle" when no restore is pending) and exits with 0; 1 when the arguments or the data
// directory are unusable. "start ARGS" starts another copy with ARGS, as a user's click
// starts a program inside the running session, and ends.
#include <cstdio>
#include <cstring>

#include <win32/win32.h>

#include "quivane_api.h"
#include "snapshot.h"
#include "snapshot_manager.h"

namespace {

class CListedManager : public CSnapshotManager {
public:
    using CSnapshotManager::CSnapshotManager;
    CSnapshot* Find(DWORD dwObjectID) {
        DWORD dwPosition = 0;
        for (CSnapshot* pSnapshot = GetFirst(dwPosition); pSnapshot; pSnapshot = GetNext(dwPosition))
            if (pSnapshot->GetObjectID() == dwObjectID) return pSnapshot;
        return nullptr;
    }
};

int FinishPendingRestore() {
    HQUIVANE hQuivane = nullptr;
    if (OpenQuivane(&hQuivane) != QUIVANE_OK) return 1;
    auto* pManager = static_cast<CSnapshotManager*>(hQuivane);
    if (pManager->AreWeInRestartMode()) {
        int nResult = pManager->RestoreSnapshotOnRestart();
        std::printf("%d %lu\n", nResult, static_cast<unsigned long>(pManager->GetErrorCode()));
    } else {
        std::printf("idle\n");
    }
    CloseQuivane(hQuivane);
    return 0;
}

int StartAnotherCopy(LPCSTR lpszArguments) {
    CHAR szProgram[MAX_PATH];
    DWORD cchProgram = GetModuleFileNameA(nullptr, szProgram, sizeof szProgram);
    if (cchProgram == 0 || cchProgram >= sizeof szProgram) return 1;
    CHAR szCommandLine[MAX_PATH + 512];
    int nLength = std::snprintf(szCommandLine, sizeof szCommandLine, "\"%s\" %s", szProgram, lpszArguments);
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof szCommandLine) return 1;
    return WinExec(szCommandLine, SW_SHOWNORMAL) > 31 ? 0 : 1;
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    char szCommand[16] = "";
    char szDataDirectory[SNAPMAN_DATA_DIRECTORY_CHARS] = "";
    unsigned long ulSnapshot = 0;
    unsigned long ulComponent = 0;
    int nFields = std::sscanf(lpCmdLine, "%15s %255s %lu %lu", szCommand, szDataDirectory, &ulSnapshot, &ulComponent);
    if (nFields <= 0) return FinishPendingRestore();
    if (lstrcmpA(szCommand, "start") == 0) return StartAnotherCopy(std::strstr(lpCmdLine, "start") + 5);
    bool bComponent = lstrcmpA(szCommand, "component") == 0;
    if (nFields != (bComponent ? 4 : 3) || (!bComponent && lstrcmpA(szCommand, "snapshot") != 0)) return 1;

    CListedManager manager(szDataDirectory);
    if (manager.GetErrorCode() || !manager.ReadSnapshotObjects()) return 1;
    CSnapshot* pSnapshot = manager.Find(ulSnapshot);
    if (!pSnapshot || !pSnapshot->ReadComponents()) return 1;
    int nResult = bComponent ? manager.RestoreComponent(pSnapshot, pSnapshot->GetComponent(ulComponent))
                             : manager.RestoreSnapshot(pSnapshot);
    std::printf("%d %lu\n", nResult, static_cast<unsigned long>(manager.GetErrorCode()));
    return 0;
}
