// Private-profile (INI file) functions. A file name without a directory means the file
// in the Windows directory; the functions without a file name work on WIN.INI.
//
// Files. Sections and keys keep their file order; names match without regard to case and
// keep the spelling they were first written with. Section and key names lose the blanks
// around them, when written and when looked up. A new section is added at the end of
// the file, a new key after the last non-blank line of its section; WritePrivateProfile-
// SectionA replaces a section's entries where they stood (comments stay) and adds a missing
// section at the end. Lines end in CRLF when written and in CRLF, LF or a lone CR when
// read; comments (';'), blank lines and the lines before the first section survive every
// rewrite. A line of a section is a key only when it holds '='. A missing file reads as
// empty; the first write creates it (ERROR_PATH_NOT_FOUND when its folder is missing); a
// read-only file is not written (ERROR_ACCESS_DENIED). A written name, value or section
// line ends at its first line break, so that it stays one line. What a write puts in the
// file is what is read back, in this process and in any other: a key written as ";c" is
// a comment, a section written as "x]y" is section "x".
//
// Reading. Values are trimmed of blanks and lose matching single or double quotes; the
// default (NULL means "") loses its trailing blanks. A value that does not fit is cut to
// nSize - 1 characters and nSize - 1 returned. The lists (section names, key names, a
// section's lines) end in an extra NUL; one that does not fit, or fills the buffer
// exactly, is cut, ends in two NULs and nSize - 2 is returned. Empty names are left out
// of the lists. Nothing is written beyond nSize; an empty list gives two NULs where there
// is room, but the section names of a missing file are a single NUL. There is no 32K
// limit. The last error is ERROR_FILE_NOT_FOUND when a default was used (or a section to
// list, or the file, is missing), ERROR_SUCCESS otherwise.
// GetPrivateProfileIntA reads as the C runtime converts: leading blanks, an optional
// sign and decimal digits ("0x10" is 0); a negative number comes back as its two's
// complement, a value that is no number as 0, a missing key as nDefault; digits beyond
// 32 bits wrap around.
// Structures are written as two upper-case hex digits per byte and one byte more, the sum
// of the bytes modulo 256. GetPrivateProfileStructA fails with ERROR_INVALID_DATA when
// length, digits or checksum do not match (ERROR_FILE_NOT_FOUND when the key is missing)
// and then leaves the caller's structure alone. A NULL structure deletes the key.
//
// Cache and disk. Each process keeps the files it uses parsed in memory, so that a lookup
// costs the same in a small file and in a large one; a stat before each use tells whether
// another process changed the file, which is then read again. Writes change the cached
// copy and leave the file pending, as Windows 95 keeps the most recently used file in its
// cache. The pending file (at most one) reaches the disk, atomically (temporary file and
// rename, without waiting for the device), when
//   - the program flushes it: WritePrivateProfileStringA(NULL, NULL, NULL, file), or
//     WriteProfileStringA(NULL, NULL, NULL) for WIN.INI;
//   - a profile function is called on another file;
//   - DeleteFileA, MoveFileA, MoveFileExA or CopyFileA is about to delete, move or
//     overwrite the file;
//   - the process forks (a started program sees it) or ends through exit().
// Another process sees a change once the writer has done one of these. A pending file
// that has vanished from the disk (deleted or moved away through the C library, or by
// another process) is not written back: its changes are given up. A flush answers
// FALSE, as on Windows 95, and sets the last error to ERROR_SUCCESS when the file was
// written. When a pending file cannot be written on the way to another file, its changes
// are given up. The cache has one lock, so the functions may be called from any thread.
#pragma once
#include "types.h"

extern "C" {
DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                      DWORD nSize, LPCSTR lpFileName);
BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
BOOL WINAPI WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);
DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName);
BOOL WINAPI GetPrivateProfileStructA(LPCSTR lpszSection, LPCSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                                     LPCSTR szFile);
BOOL WINAPI WritePrivateProfileStructA(LPCSTR lpszSection, LPCSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                                       LPCSTR szFile);

DWORD WINAPI GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize);
BOOL WINAPI WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);
UINT WINAPI GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);
DWORD WINAPI GetProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize);
BOOL WINAPI WriteProfileSectionA(LPCSTR lpAppName, LPCSTR lpString);
}
