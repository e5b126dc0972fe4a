// The profile calls on the change log of the current call.
#pragma once
#include <win32/types.h>

// Reads a key of a section into buffer (cut to its size; "" when missing); answers the
// number of characters read.
DWORD ReadLogEntry(LPCSTR lpszSection, LPCSTR lpszKey, char* pszBuffer, DWORD cbBuffer);
// The size of the log on the disk; INVALID_FILE_SIZE when it cannot be opened.
DWORD LogFileSize();
void DeleteLogSection(LPCSTR lpszSection);
void WriteLogEntry(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue);
void WriteLogNumber(LPCSTR lpszSection, LPCSTR lpszKey, int nValue);
// Puts the changes made through the profile cache on the disk, for the caller's file I/O.
void FlushLog();
