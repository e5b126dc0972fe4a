// The record a component's Display hands its viewer dialog as the dialog's parameter.
#pragma once
#include <win32/types.h>

#define COMP_DISPLAY_TITLE_CHARS 61
#define COMP_DISPLAY_NAME_CHARS 31

struct tagCOMP_DISPLAY_INFO {
    WORD wDate;                              // the component's DOS date
    WORD wTime;                              // the component's DOS time
    CHAR szTitle[COMP_DISPLAY_TITLE_CHARS];  // Display's title argument, kept but not shown
    CHAR szName[COMP_DISPLAY_NAME_CHARS];    // fills the caption: description, or file name
    CHAR szBackupCopy[MAX_PATH - 4];         // text viewer: the expanded backup copy
    CHAR szCurrentFile[MAX_PATH - 4];        // text viewer: the live file, "" when it is gone
};
static_assert(sizeof(tagCOMP_DISPLAY_INFO) == 2 + 2 + 61 + 31 + 256 + 256);

// Date, time, title and name of a component; the name is its description, or the
// first 30 characters of its file name when it has none.
void FillDisplayInfo(tagCOMP_DISPLAY_INFO& info, WORD wDate, WORD wTime, LPCSTR lpszTitle, LPCSTR lpszDescription,
                     LPCSTR lpszFileName);
