// TAKESNAP.EXE DATADIR PREVIOUS NEW: decides against snapshot PREVIOUS (0: none) and,
// when a snapshot is due, takes it as snapshot NEW, as the snapshot manager does. Prints
// "DUE CODE DESCRIPTION" and exits with 0, or 1 when the arguments are unusable.
#include <cstdio>

#include <win32/win32.h>

#include "snapshot.h"
#include "take_snapshot.h"

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    char szDataDirectory[TAKE_DATA_DIRECTORY_CHARS];
    unsigned long ulPrevious = 0;
    unsigned long ulNew = 0;
    if (std::sscanf(lpCmdLine, "%255s %lu %lu", szDataDirectory, &ulPrevious, &ulNew) != 3) return 1;

    CTakeSnapshot taker(szDataDirectory, nullptr);
    CSnapshot previous(szDataDirectory);
    char szLocation[TAKE_LOCATION_CHARS];
    if (ulPrevious) {
        taker.ComposeLocation(ulPrevious, szLocation);
        previous.SetObjectID(ulPrevious);
        previous.SetLocation(szLocation);
        if (!previous.ReadComponents()) return 1;
        taker.SetSnapShotObject(&previous);
    }
    int bDue = taker.ShouldWeTakeSnapshot(ulPrevious ? 0 : 1);
    char szDescription[SNAP_DESCRIPTION_CHARS] = "";
    if (bDue) {
        taker.ComposeLocation(ulNew, szLocation);
        char szDirectory[TAKE_DATA_DIRECTORY_CHARS + TAKE_LOCATION_CHARS];
        std::snprintf(szDirectory, sizeof szDirectory, "%s%s", szDataDirectory, szLocation);
        CreateDirectoryA(szDirectory, nullptr);
        CSnapshot* pTaken = taker.JustDoIt(szLocation, ulNew);
        if (pTaken) pTaken->GetDescription(szDescription, sizeof szDescription);
        delete pTaken;
    }
    std::printf("%d %lu %s\n", bDue, static_cast<unsigned long>(taker.GetErrorCode()), szDescription);
    return 0;
}
