#include "dos_date_time_text.h"

#include <win32/kernel.h>

void FormatDosDateText(WORD wDosDate, LPSTR lpszText) {
    UINT uDay = wDosDate & 0x1F;
    UINT uMonth = (wDosDate >> 5) & 0x0F;
    UINT uYear = (wDosDate >> 9) + 1980;
    wsprintfA(lpszText, "%02u/%02u/%04u", uMonth, uDay, uYear);
}

void FormatDosTimeText(WORD wDosTime, LPSTR lpszText) {
    UINT uHour = (wDosTime >> 11) % 12;
    UINT uMinute = (wDosTime >> 5) & 0x3F;
    // Every time from 12:00 on (hour 12 starts at 0x6000) is in the afternoon.
    wsprintfA(lpszText, "%02u:%02u %2s", uHour == 0 ? 12 : uHour, uMinute, wDosTime > 0x5FFF ? "PM" : "AM");
}
