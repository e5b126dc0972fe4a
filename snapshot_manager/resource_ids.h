// Rows of QVXDLL32's string table.
#pragma once

#define IDS_QVX_SNAPSHOT_PROGRAM 1  // "timeloom.exe", the run line's program
#define IDS_QVX_RUN_SECTION 2       // WIN.INI section of the run line
#define IDS_QVX_RUN_KEY 3           // WIN.INI key of the run line
#define IDS_QVX_RESTART_SECTION 4   // WIN.INI section of the restart mark
#define IDS_QVX_RESTART_KEY 5       // WIN.INI key of the restart mark
#define IDS_QVX_RESTART_VALUE 6     // the restart mark's value
#define IDS_QVX_CONFIRM_CAPTION 7
#define IDS_QVX_WARNING_CAPTION 8
#define IDS_QVX_ERROR_CAPTION 9
#define IDS_QVX_SETTINGS_SECTION 10    // mendwell.ini section of the data directory
#define IDS_QVX_DATA_DIRECTORY_KEY 11  // mendwell.ini key of the data directory
#define IDS_QVX_INVALID_DATA_DIRECTORY 12
#define IDS_QVX_NOTIFICATIONS 13
#define IDS_QVX_TAKING_SNAPSHOT 14
#define IDS_QVX_MONITOR_SECTION 15    // DETECT.INI section of the monitor
#define IDS_QVX_MONITOR_SLEEP_KEY 16  // DETECT.INI key that puts the monitor to sleep
#define IDS_QVX_RESTORE_FINISHED 17
#define IDS_QVX_FILE_NAME_COLUMN 18
#define IDS_QVX_PATH_COLUMN 19
#define IDS_QVX_DATE_COLUMN 20
#define IDS_QVX_TIME_COLUMN 21
#define IDS_QVX_FILE_NOT_AVAILABLE 22
