// QVANEM32's string table, its dialogs and its icon.
#include <iterator>

#include <win32/win32.h>

#include "resource_ids.h"

// The icon file QVANEM32.ICO, compiled in: its directory, then its one image.
extern const unsigned char kMonitorIconFile[];

// The icon group names its image by this id, so the group and the RT_ICON entry must both use it.
constexpr WORD kIconImageId = 1;
// The RT_ICON resource holds the image alone, so its data starts at byte 22 of the file.
constexpr DWORD kIconFileHeaderBytes = 6 + 16;  // ICONDIR and its one entry
// The sum is 40 bytes of bitmap header, 64 of palette (16 colours of 4), 512 of pixels at 4 bits
// and 128 of mask at 1 bit.
constexpr DWORD kIconImageBytes = 744;          // 32 by 32, 16 colours, with its mask

#pragma pack(push, 1)
// The layout is that of an icon group resource with one entry, which ends in a 16-bit image id
// where the icon file has a 32-bit offset. Packing keeps dwBytesInRes at byte 14; natural
// alignment would move it to 16 and break the layout.
struct ICON_GROUP_DIRECTORY {
    WORD idReserved;
    WORD idType;
    WORD idCount;
    BYTE bWidth;
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    WORD nId;
};
#pragma pack(pop)
static_assert(sizeof(ICON_GROUP_DIRECTORY) == 20, "icon group directory layout");

// Type 1 marks an icon; one 32 by 32 image follows, with 16 colours in 1 plane of 4 bits.
static const ICON_GROUP_DIRECTORY kIconGroup = {0, 1, 1, 32, 32, 16, 0, 1, 4, kIconImageBytes, kIconImageId};

// The dialog procedure replaces the static text through IDC_FATAL_ERROR_TEXT when the dialog
// starts.
static const W95_DLGITEM kFatalErrorItems[] = {
    {"OK", IDOK, "Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 67, 48, 50, 14},
    {"Fatal Error - Reinstall Timeloom", IDC_FATAL_ERROR_TEXT, "Static", WS_VISIBLE | SS_CENTER, 7, 12, 172, 17},
};
// Sizes are in dialog units, which follow the font, so changing the font also resizes the dialog.
static const W95_DLGTEMPLATE kFatalErrorDialog = {0,
                                                  0,
                                                  186,
                                                  73,
                                                  DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                                  "Timeloom Monitor",
                                                  8,
                                                  "MS Sans Serif",
                                                  kFatalErrorItems,
                                                  std::size(kFatalErrorItems)};

static const W95_DLGTEMPLATE kUnusedDialog = {
    0, 0, 33, 30, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, "", 8, "MS Sans Serif", nullptr, 0};

// FormatErrorText uses a string found by code as a format with the code as sole argument, so such
// a string may hold at most one number conversion. An all-zero entry closes the table.
static const W95_RESOURCE kResources[] = {
    {RT_STRING, IDS_NO_QVXDLL32, "QVXDLL32.DLL not found", 0},
    {RT_STRING, IDS_NO_QVXDLL16, "QVXDLL16.DLL not found", 0},
    {RT_STRING, IDS_NO_DRIVER, "VQVANED.VXD not found", 0},
    {RT_STRING, IDS_OUT_OF_MEMORY, "Out of memory", 0},
    {RT_STRING, IDS_MONITOR_CAPTION, "Timeloom Monitor", 0},
    {RT_STRING, IDS_FATAL_ERROR, "Fatal Error (%d)", 0},
    {RT_STRING, IDS_SNAPSHOT_ERROR, "Fatal Error [%u] - Cannot take snapshot", 0},
    {RT_DIALOG, IDD_FATAL_ERROR, &kFatalErrorDialog, sizeof kFatalErrorDialog},
    {RT_DIALOG, IDD_UNUSED, &kUnusedDialog, sizeof kUnusedDialog},
    {RT_GROUP_ICON, IDI_MONITOR, &kIconGroup, sizeof kIconGroup},
    {RT_ICON, kIconImageId, kMonitorIconFile + kIconFileHeaderBytes, kIconImageBytes},
    {0, 0, nullptr, 0},
};

W95_DEFINE_RESOURCE_TABLE(kResources)
