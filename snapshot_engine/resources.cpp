// QVCOMP32's string table and dialog templates.
#include <iterator>

#include <win32/win32.h>

#include "resource_ids.h"

// Each row gives text, control ID, window class, style, then left, top, width and height in dialog
// units. The list ends at 7 + 311 = 318, as the Close button does at 268 + 50, which leaves a
// margin of 7 in the 325 wide dialog. The list is owner-drawn without LBS_HASSTRINGS, so it stores
// a value per line and the dialog has to paint the lines itself. Captions that no code looks up
// have the ID -1.
static const W95_DLGITEM kViewTextItems[] = {
    {"", IDC_VIEW_PICTURE, "Static", WS_VISIBLE | SS_BLACKFRAME, 7, 6, 16, 16},
    {"Date:", -1, "Static", WS_VISIBLE, 30, 10, 20, 8},
    {"", IDC_VIEW_DATE, "Static", WS_VISIBLE, 52, 10, 50, 8},
    {"Time:", -1, "Static", WS_VISIBLE, 110, 10, 20, 8},
    {"", IDC_VIEW_TIME, "Static", WS_VISIBLE, 132, 10, 50, 8},
    {"", IDC_VIEW_LIST, "ListBox",
     WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 7, 28,
     311, 130},
    {"LEGEND:", IDC_VIEW_LEGEND, "Static", WS_VISIBLE, 7, 167, 30, 8},
    {"Same Line", IDC_VIEW_LEGEND_SAME, "Static", WS_VISIBLE, 40, 167, 40, 8},
    {"Line Added", IDC_VIEW_LEGEND_ADDED, "Static", WS_VISIBLE, 83, 167, 42, 8},
    {"Line Removed", IDC_VIEW_LEGEND_REMOVED, "Static", WS_VISIBLE, 128, 167, 50, 8},
    {"{ blank line }", IDC_VIEW_LEGEND_BLANK, "Static", WS_VISIBLE, 181, 167, 50, 8},
    {"Close", IDOK, "Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 268, 164, 50, 14},
};
// The dialog manager does not expand the %s in the title; it has to be formatted before the title
// is shown. DS_SETFONT is what makes the point size and the face name count. The item count comes
// from the array, so a control added there needs no change here.
static const W95_DLGTEMPLATE kViewText = {0,
                                          0,
                                          325,
                                          186,
                                          DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                          "View - %s",
                                          8,
                                          "MS Sans Serif",
                                          kViewTextItems,
                                          std::size(kViewTextItems)};

// Picture, date, time, list and Close keep the IDs and places they have in kViewTextItems, so code
// that fills those controls works on either dialog. Only the legend differs: there is no control
// for same or blank lines, and looking one up by its ID finds nothing.
static const W95_DLGITEM kViewRegistryItems[] = {
    {"", IDC_VIEW_PICTURE, "Static", WS_VISIBLE | SS_BLACKFRAME, 7, 6, 16, 16},
    {"Date:", -1, "Static", WS_VISIBLE, 30, 10, 20, 8},
    {"", IDC_VIEW_DATE, "Static", WS_VISIBLE, 52, 10, 50, 8},
    {"Time:", -1, "Static", WS_VISIBLE, 110, 10, 20, 8},
    {"", IDC_VIEW_TIME, "Static", WS_VISIBLE, 132, 10, 50, 8},
    {"", IDC_VIEW_LIST, "ListBox",
     WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 7, 28,
     311, 130},
    {"LEGEND:", IDC_VIEW_LEGEND, "Static", WS_VISIBLE, 7, 167, 30, 8},
    {"Key or Value Removed", IDC_VIEW_LEGEND_REMOVED, "Static", WS_VISIBLE, 40, 167, 80, 8},
    {"Key or Value Added", IDC_VIEW_LEGEND_ADDED, "Static", WS_VISIBLE, 123, 167, 75, 8},
    {"Close", IDOK, "Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 268, 164, 50, 14},
};
static const W95_DLGTEMPLATE kViewRegistry = {0,
                                              0,
                                              325,
                                              186,
                                              DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                              "View Windows Registry",
                                              8,
                                              "MS Sans Serif",
                                              kViewRegistryItems,
                                              std::size(kViewRegistryItems)};

// String rows point at their text and give 0 as size; dialog rows point at a template and give the
// size of that structure alone, not of the items it refers to. New rows go before the closing row
// of zeros.
static const W95_RESOURCE kResources[] = {
    {RT_STRING, IDS_CAPTION_INFORMATION, "Timeloom - Information", 0},
    {RT_STRING, IDS_NO_REGISTRY_CHANGE,
     "There was no change in the Windows Registry at the time of taking this snapshot.", 0},
    {RT_STRING, IDS_CANNOT_VIEW_BINARY, "Cannot View a binary file.", 0},
    {RT_STRING, IDS_REGISTRY_RESTART,
     "Timeloom has partially restored your registry.  Your computer will now SHUTDOWN and RESTART to complete the "
     "restore process.",
     0},
    {RT_STRING, IDS_RESTART_BY_HAND,
     "If your computer does not RESTART automatically, turn your computer off and then turn it back on.", 0},
    {RT_STRING, IDS_CAPTION_REBOOT, "Timeloom - Reboot", 0},
    {RT_DIALOG, IDD_VIEW_REGISTRY, &kViewRegistry, sizeof kViewRegistry},
    {RT_DIALOG, IDD_VIEW_TEXT, &kViewText, sizeof kViewText},
    {0, 0, nullptr, 0},
};

W95_DEFINE_RESOURCE_TABLE(kResources)
