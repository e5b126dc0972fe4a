// TRAIL32's string-table rows: the descriptions of the default set.
#pragma once

#define IDS_WINDOWS_REGISTRY 1
#define IDS_WIN_INI 2
#define IDS_SYSTEM_INI 3
#define IDS_AUTOEXEC_BAT 4
#define IDS_CONFIG_SYS 6
#define IDS_MSDOS_SYS 8
