// TRAIL32's string table.
#include <win32/win32.h>

#include "resource_ids.h"

// Rows are found by the IDS_ numbers, not the object IDs: the description of WIN.INI is row 2,
// while its object has ID 5.
static const W95_RESOURCE kResources[] = {
    {RT_STRING, IDS_WINDOWS_REGISTRY, "Windows Registry", 0},
    {RT_STRING, IDS_WIN_INI, "Windows Initialization File", 0},
    {RT_STRING, IDS_SYSTEM_INI, "Windows System Info File", 0},
    {RT_STRING, IDS_AUTOEXEC_BAT, "DOS Startup File", 0},
    {RT_STRING, IDS_CONFIG_SYS, "DOS Configuration Startup File", 0},
    {RT_STRING, IDS_MSDOS_SYS, "MS-DOS 7 System File", 0},
    {0, 0, nullptr, 0},
};

W95_DEFINE_RESOURCE_TABLE(kResources)
