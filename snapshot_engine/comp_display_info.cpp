/*
 * Fills the date, time, title and name and leaves both path fields untouched; a null or empty
 * description gives way to the file name.
 */
#include "comp_display_info.h"

#include <win32/kernel.h>

void FillDisplayInfo(tagCOMP_DISPLAY_INFO& info, WORD wDate, WORD wTime, LPCSTR lpszTitle, LPCSTR lpszDescription,
                     LPCSTR lpszFileName) {
    info.wDate = wDate;
    info.wTime = wTime;
    lstrcpynA(info.szTitle, lpszTitle, sizeof info.szTitle);
    lstrcpynA(info.szName, lpszDescription && *lpszDescription ? lpszDescription : lpszFileName, sizeof info.szName);
}
