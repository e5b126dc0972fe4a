// TRAILSET.EXE DATADIR: creates the control file and the track file of DATADIR and
// writes the default set into it, as the suite's installation does; exits with 0, or 1
// when the track file could not be created.
#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "track_object_manager.h"

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    CControlObjectManager control(lpCmdLine);
    control.CreateControlRecords();
    CTrackObjectManager manager(lpCmdLine);
    if (!manager.CreateFileA()) return 1;
    return manager.CreateTrackRecords() ? 0 : 1;
}
