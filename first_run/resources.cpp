// QVINIT32's string table.
#include <win32/win32.h>

#include "resource_ids.h"

// FindDataDirectory reads the first two texts as the section and key of the ini file, so rewording
// either changes which setting is looked up, unlike the captions and messages below. The all-zero
// row with a null text closes the list.
static const W95_RESOURCE kResources[] = {
    {RT_STRING, IDS_QVINIT_SETTINGS_SECTION, "Notifications", 0},
    {RT_STRING, IDS_QVINIT_DATA_DIRECTORY_KEY, "Log File Dir", 0},
    {RT_STRING, IDS_QVINIT_INFO_CAPTION, "Timeloom - Info", 0},
    {RT_STRING, IDS_QVINIT_CONFIRM_CAPTION, "Timeloom - Confirm", 0},
    {RT_STRING, IDS_QVINIT_ERROR_CAPTION, "Timeloom - Error", 0},
    {RT_STRING, IDS_QVINIT_INVALID_DATA_DIRECTORY,
     "The Timeloom data directory '%s' is invalid.\n\nTimeloom requires a valid data directory for it to function "
     "properly.\nReinstall Mendwell to fix this problem.",
     0},
    {RT_STRING, IDS_QVINIT_PLEASE_WAIT, "\"Mendwell Timeloom is taking a snapshot.  Please wait...\"", 0},
    {0, 0, nullptr, 0},
};

W95_DEFINE_RESOURCE_TABLE(kResources)
