// QVXDLL32's string table.
#include <win32/win32.h>

#include "resource_ids.h"

// Several rows are names that code looks up, not words for the user, and must not be translated.
// LocateQuivaneDataDirectory reads rows 10 and 11, so it asks for the key "Log File Dir" in the
// section "Notifications"; other words there would miss a user's existing setting. "Notifications"
// stands in two rows with separate IDs, and changing one leaves the other as it was. The '%s' in
// the invalid directory message holds the place of the path and has to stay in any new wording.
static const W95_RESOURCE kResources[] = {
    {RT_STRING, IDS_QVX_SNAPSHOT_PROGRAM, "timeloom.exe", 0},
    {RT_STRING, IDS_QVX_RUN_SECTION, "Windows", 0},
    {RT_STRING, IDS_QVX_RUN_KEY, "Run", 0},
    {RT_STRING, IDS_QVX_RESTART_SECTION, "Timeloom", 0},
    {RT_STRING, IDS_QVX_RESTART_KEY, "Restart Mode", 0},
    {RT_STRING, IDS_QVX_RESTART_VALUE, "1", 0},
    {RT_STRING, IDS_QVX_CONFIRM_CAPTION, "Timeloom - Confirm", 0},
    {RT_STRING, IDS_QVX_WARNING_CAPTION, "Timeloom - Warning", 0},
    {RT_STRING, IDS_QVX_ERROR_CAPTION, "Timeloom - Error", 0},
    {RT_STRING, IDS_QVX_SETTINGS_SECTION, "Notifications", 0},
    {RT_STRING, IDS_QVX_DATA_DIRECTORY_KEY, "Log File Dir", 0},
    {RT_STRING, IDS_QVX_INVALID_DATA_DIRECTORY,
     "The Timeloom data directory '%s' is invalid.\n\nTimeloom requires a valid data directory for it to function "
     "properly.\nReinstall Mendwell to fix this problem.",
     0},
    {RT_STRING, IDS_QVX_NOTIFICATIONS, "Notifications", 0},
    {RT_STRING, IDS_QVX_TAKING_SNAPSHOT, "Mendwell Timeloom is taking a snapshot.  Please wait...", 0},
    {RT_STRING, IDS_QVX_MONITOR_SECTION, "QVANEMON", 0},
    {RT_STRING, IDS_QVX_MONITOR_SLEEP_KEY, "Sleep", 0},
    {RT_STRING, IDS_QVX_RESTORE_FINISHED,
     "Timeloom has finished restoring.  If your computer does not restart automatically, turn off your computer and "
     "then turn it back on.",
     0},
    {RT_STRING, IDS_QVX_FILE_NAME_COLUMN, "File name", 0},
    {RT_STRING, IDS_QVX_PATH_COLUMN, "Path", 0},
    {RT_STRING, IDS_QVX_DATE_COLUMN, "Date", 0},
    {RT_STRING, IDS_QVX_TIME_COLUMN, "Time", 0},
    {RT_STRING, IDS_QVX_FILE_NOT_AVAILABLE, "File was not available at the time of taking the snapshot.", 0},
    {0, 0, nullptr, 0},
};

// The array is static, so this line is the only place that passes it on.
W95_DEFINE_RESOURCE_TABLE(kResources)
