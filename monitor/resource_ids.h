// QVANEM32's resources, and the error codes whose texts they hold.
#pragma once

// Strings; a code with a string of its own is shown with it.
#define IDS_NO_QVXDLL32 10001      // "QVXDLL32.DLL not found"
#define IDS_NO_QVXDLL16 10002      // carried, not shown
#define IDS_NO_DRIVER 20001        // "VQVANED.VXD not found"
#define IDS_OUT_OF_MEMORY 30006    // carried, not shown
#define IDS_MONITOR_CAPTION 40000  // "Timeloom Monitor"
#define IDS_FATAL_ERROR 40001      // "Fatal Error (%d)"
#define IDS_SNAPSHOT_ERROR 40002   // "Fatal Error [%u] - Cannot take snapshot"

// Dialogs and their controls.
#define IDD_FATAL_ERROR 101
#define IDC_FATAL_ERROR_TEXT 1000
#define IDD_UNUSED 104

#define IDI_MONITOR 102
