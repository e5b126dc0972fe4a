// QVXDLL32's plain entry points: the whole interface through which the monitor (by
// name) and the first-run program (by ordinal) reach the snapshot engine. A client opens
// the engine once, takes any number of snapshots with the handle, and closes it.
#pragma once
#include <win32/types.h>

// An open engine: a snapshot manager owned by the library. Callers never look inside.
typedef LPVOID HQUIVANE;

// Results of the entry points (a manager's own failures are 5000 + its code).
#define QUIVANE_OK 0
#define QUIVANE_NO_MEMORY 1                  // OpenQuivane: the manager could not be made
#define QUIVANE_NULL_HANDLE 41               // TakeSnapshot: no open engine given
#define QUIVANE_DATA_DIRECTORY_UNUSABLE 999  // OpenQuivane: not usable and not repairable

extern "C" {
// Ordinal 2. Stores the handle in *phQuivane on success (0); leaves it untouched on 999.
DWORD WINAPI OpenQuivane(HQUIVANE* phQuivane);
// Ordinal 3. bFlag 0: a snapshot of what changed since the newest one, if anything did;
// non-zero: a snapshot of everything, starting a group. 0 also when none was needed.
DWORD WINAPI TakeSnapshot(HQUIVANE hQuivane, DWORD bFlag);
// Ordinal 4. A null handle is allowed. Always 0.
DWORD WINAPI CloseQuivane(HQUIVANE hQuivane);
// Ordinal 5. Creates the data directory (trailing backslash) and its missing data files,
// then takes a snapshot. Non-zero when installed.
int WINAPI InstallQuivane(LPCSTR lpszDataDirectory);
// Ordinal 7. QVCOMP32's GatherProgramMenuFolders with the same arguments.
int WINAPI GatherFolders(HWND hWnd, HINSTANCE hInstance, LPSTR lpszFolder, int nMode);
// Ordinal 8. The suite's words for the open engine's last failure (TakeSnapshot's),
// naming the file and snapshot it concerns, into lpszText of cchText characters; the
// length written, 0 when the suite has no words for it.
DWORD WINAPI GetQuivaneErrorText(HQUIVANE hQuivane, LPSTR lpszText, DWORD cchText);
}

typedef DWORD(WINAPI* PFN_OPENQUIVANE)(HQUIVANE* phQuivane);
typedef DWORD(WINAPI* PFN_TAKESNAPSHOT)(HQUIVANE hQuivane, DWORD bFlag);
typedef DWORD(WINAPI* PFN_CLOSEQUIVANE)(HQUIVANE hQuivane);
typedef int(WINAPI* PFN_INSTALLQUIVANE)(LPCSTR lpszDataDirectory);
typedef int(WINAPI* PFN_GATHERFOLDERS)(HWND hWnd, HINSTANCE hInstance, LPSTR lpszFolder, int nMode);
typedef DWORD(WINAPI* PFN_GETQUIVANEERRORTEXT)(HQUIVANE hQuivane, LPSTR lpszText, DWORD cchText);

// The ordinal the first-run program links InstallQuivane by (qvxdll32.exports).
#define QUIVANE_ORDINAL_INSTALL 5
