// QVCOMP32's plain exports, by ordinal; its classes are exported by name.
#include <win32/exports.h>

#include "program_menu_folders.h"

static const W95_EXPORT kExports[] = {
    {2, "GatherProgramMenuFolders", reinterpret_cast<void*>(&GatherProgramMenuFolders)},
    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(kExports)
