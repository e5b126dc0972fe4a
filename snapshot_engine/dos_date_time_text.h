// The date and time texts of the viewers, from a DOS date and a DOS time.
#pragma once
#include <win32/types.h>

// "MM/DD/YYYY"; the buffer holds at least DOS_DATE_TEXT_CHARS characters.
#define DOS_DATE_TEXT_CHARS 16
void FormatDosDateText(WORD wDosDate, LPSTR lpszText);

// "HH:MM AM" on a 12-hour clock, hour 0 shown as 12; at least DOS_TIME_TEXT_CHARS.
#define DOS_TIME_TEXT_CHARS 16
void FormatDosTimeText(WORD wDosTime, LPSTR lpszText);
