// QVCOMP32's resources: string-table rows, dialogs and their controls.
#pragma once

#define IDS_CAPTION_INFORMATION 4  // "Timeloom - Information"
#define IDS_NO_REGISTRY_CHANGE 5
#define IDS_CANNOT_VIEW_BINARY 6
#define IDS_REGISTRY_RESTART 7
#define IDS_RESTART_BY_HAND 8
#define IDS_CAPTION_REBOOT 9

#define IDD_VIEW_REGISTRY 101
#define IDD_VIEW_TEXT 102

// Controls of the viewer dialogs.
#define IDC_VIEW_PICTURE 1000
#define IDC_VIEW_DATE 1001
#define IDC_VIEW_TIME 1002
#define IDC_VIEW_LEGEND 1004
#define IDC_VIEW_LEGEND_SAME 1005
#define IDC_VIEW_LEGEND_ADDED 1006
#define IDC_VIEW_LIST 1007
#define IDC_VIEW_LEGEND_REMOVED 1008
#define IDC_VIEW_LEGEND_BLANK 1009
