// QVXDLL32's plain exports, by ordinal and name; its classes are exported by name.
#include <win32/exports.h>

#include "quivane_api.h"

// The casts to void* drop each signature, so the compiler cannot tell when a function and the PFN_
// type its clients call it through differ. The first-run program links InstallQuivane by number,
// so that ordinal has to stay.
static const W95_EXPORT kExports[] = {
    {QUIVANE_ORDINAL_OPEN, "OpenQuivane", reinterpret_cast<void*>(&OpenQuivane)},
    {QUIVANE_ORDINAL_TAKE_SNAPSHOT, "TakeSnapshot", reinterpret_cast<void*>(&TakeSnapshot)},
    {QUIVANE_ORDINAL_CLOSE, "CloseQuivane", reinterpret_cast<void*>(&CloseQuivane)},
    {QUIVANE_ORDINAL_INSTALL, "InstallQuivane", reinterpret_cast<void*>(&InstallQuivane)},
    {QUIVANE_ORDINAL_GATHER_FOLDERS, "GatherFolders", reinterpret_cast<void*>(&GatherFolders)},
    {QUIVANE_ORDINAL_ERROR_TEXT, "GetQuivaneErrorText", reinterpret_cast<void*>(&GetQuivaneErrorText)},
    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(kExports)
