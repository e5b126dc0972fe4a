// The five plain entry points of QVXDLL32.
#include <cstring>
#include <memory>
#include <new>

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "MwCore32.h"
#include "SnapshotFile.h"
#include "data_directory.h"
#include "program_menu_folders.h"
#include "quivane_api.h"
#include "snapshot_manager.h"
#include "track_object_manager.h"

namespace {

// Control records, written when the file is missing or holds none; false on failure.
bool PrepareControlFile(LPCSTR lpszDirectory) {
    CControlObjectManager control(lpszDirectory);
    if (control.IsFileExist() && !control.IsControlFileEmpty()) return true;
    return control.CreateFileA() && control.CreateControlRecords();
}

// The default tracked set, written when the file is missing or empty.
bool PrepareTrackFile(LPCSTR lpszDirectory) {
    std::unique_ptr<CTrackObjectManager> tracks(new (std::nothrow) CTrackObjectManager(lpszDirectory));
    if (!tracks) return false;
    if (tracks->IsFileExist() && !tracks->IsTrackFileEmpty()) return true;
    return tracks->CreateFileA() && tracks->CreateTrackRecords();
}

// An empty snapshot list, made when the file is missing; an existing one is kept.
bool PrepareSnapshotFile(LPCSTR lpszDirectory) {
    CSnapshotFile snapshots(lpszDirectory);
    return snapshots.IsFileExist() || snapshots.Create(CFileManager::MODE_READWRITE);
}

}  // namespace

extern "C" int WINAPI InstallQuivane(LPCSTR lpszDataDirectory) {
    if (!lpszDataDirectory) return 0;
    if (!MwDirectoryExists(lpszDataDirectory) && !MwCreateDirectoryPath(lpszDataDirectory)) return 0;
    // Each step's failure fails the installation: a data directory without its snapshot
    // list or first snapshot is not installed, whatever the steps before it did.
    if (!PrepareControlFile(lpszDataDirectory) || !PrepareTrackFile(lpszDataDirectory) ||
        !PrepareSnapshotFile(lpszDataDirectory))
        return 0;
    std::unique_ptr<CSnapshotManager> manager(new (std::nothrow) CSnapshotManager(lpszDataDirectory));
    if (!manager || manager->GetErrorCode()) return 0;
    return manager->TakeSnapshot(0);
}

extern "C" DWORD WINAPI OpenQuivane(HQUIVANE* phQuivane) {
    char szDirectory[QVX_DATA_DIRECTORY_CHARS];
    LocateQuivaneDataDirectory(szDirectory);
    if (!szDirectory[0] || (!IsDataDirectoryComplete(szDirectory) && !InstallQuivane(szDirectory)))
        return QUIVANE_DATA_DIRECTORY_UNUSABLE;
    *phQuivane = nullptr;
    std::unique_ptr<CSnapshotManager> manager(new (std::nothrow) CSnapshotManager(szDirectory));
    if (!manager) return QUIVANE_NO_MEMORY;
    if (DWORD dwError = manager->GetErrorCode()) return dwError;
    *phQuivane = manager.release();
    return QUIVANE_OK;
}

extern "C" DWORD WINAPI TakeSnapshot(HQUIVANE hQuivane, DWORD bFlag) {
    if (!hQuivane) return QUIVANE_NULL_HANDLE;
    CSnapshotManager* manager = static_cast<CSnapshotManager*>(hQuivane);
    return manager->TakeSnapshot(bFlag ? 1 : 0) ? QUIVANE_OK : manager->GetErrorCode();
}

extern "C" DWORD WINAPI CloseQuivane(HQUIVANE hQuivane) {
    delete static_cast<CSnapshotManager*>(hQuivane);
    return QUIVANE_OK;
}

extern "C" int WINAPI GatherFolders(HWND hWnd, HINSTANCE hInstance, LPSTR lpszFolder, int nMode) {
    return GatherProgramMenuFolders(hWnd, hInstance, lpszFolder, nMode);
}
