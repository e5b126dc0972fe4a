// A module of the suite with a string table and a dialog, installed in a program
// directory of the machine: the texts of the boxes and notices under test.
#include <iterator>

#include <win32/dialogs.h>
#include <win32/exports.h>
#include <win32/kernel.h>

static const W95_DLGITEM kDetailsItems[] = {
    {"OK", IDOK, "Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 40, 50, 14},
    {"Snapshot details", 1000, "Static", WS_VISIBLE, 7, 7, 150, 8},
};
static const W95_DLGTEMPLATE kDetails = {0,
                                         0,
                                         170,
                                         60,
                                         DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                         "Details",
                                         8,
                                         "MS Sans Serif",
                                         kDetailsItems,
                                         std::size(kDetailsItems)};

static const W95_RESOURCE kResources[] = {
    {RT_STRING, 4, "Timeloom - Information", 0},  {RT_STRING, 6, "Cannot View a binary file.", 0},
    {RT_STRING, 8, "Timeloom - Warning", 0},      {RT_STRING, 17, "Your computer will now restart.", 0},
    {RT_DIALOG, 101, &kDetails, sizeof kDetails}, {0, 0, nullptr, 0},
};

W95_DEFINE_RESOURCE_TABLE(kResources)
