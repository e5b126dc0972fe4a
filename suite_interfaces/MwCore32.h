// MWCORE32.DLL: the suite's core utilities (files, paths, text, memory, message boxes,
// notices, dialogs, list boxes, the suite database and the system). Every function is
// exported by its name and by its ordinal in mwcore32.exports; modules of the suite link
// the names, and GetProcAddress(module, MAKEINTRESOURCE(ordinal)) finds the same function.
//
// Conventions:
// - Paths are Windows paths of the machine. Functions that fill a caller's buffer take its
//   size in characters (terminator included) and never write past it; text that does not
//   fit is refused or cut as each function says.
// - An open file is a kernel file HANDLE held in a long (0 when there is none). The handle
//   calls answer MW_FILE_OK (0) for success and a failure code otherwise: 30 for reads and
//   sizes, 25 for positioning, 29 or -1 for writes; counts come back through an out
//   argument, so that a count never doubles as an error.
// - Memory of MwAllocate, and every buffer this library hands out, comes from the process
//   heap (DATBOX32 hands out texts from the same heap): free it with MwFree.
// - Otherwise non-zero means success, as each function says.
#pragma once
#include <win32/dialogs.h>
#include <win32/types.h>
#include <win32/user.h>

// Fixed sizes that callers pass or rely on.
#define MW_PATH_PART_SIZE 260    // each output buffer of MwSplitPath
#define MW_MAX_LINE_LENGTH 1024  // the longest line MwGetNextLine gives
#define MW_LINE_BUFFER_SIZE (MW_MAX_LINE_LENGTH + 1)

// Answers of the handle calls (the Windows error codes of the same failures).
#define MW_FILE_OK 0
#define MW_FILE_SEEK_FAILED 25   // ERROR_SEEK
#define MW_FILE_WRITE_FAILED 29  // ERROR_WRITE_FAULT
#define MW_FILE_READ_FAILED 30   // ERROR_READ_FAULT
#define MW_FILE_BAD_HANDLE (-1)  // MwWriteAt: no such file, or the offset cannot be reached

// The suite database, in the program directory: a profile (INI) file whose sections list
// entries one a line, "NAME" or "NAME=VALUE" (blank lines and lines starting with ';' are
// ignored):
//   [Track Network]
//   NET.CFG
//   STARTNET.BAT
#define MW_SUITE_DATABASE_NAME "Mendwell.DB1"

// The suite's settings in the Windows directory. [Timeloom] TrackRegistry=0 stops the
// registry from being tracked; any other value, or none, allows it.
#define MW_SUITE_SETTINGS_NAME "mendwell.ini"
#define MW_TRACKING_SECTION "Timeloom"
#define MW_TRACK_REGISTRY_KEY "TrackRegistry"

#pragma pack(push, 1)
// Date, time and size of a file, as MwGetFileStamp gives them (DOS date and time of the
// last write, in local time).
typedef struct tagMWFILESTAMP {
    WORD wDosTime;
    WORD wDosDate;
    DWORD dwSize;
} MWFILESTAMP, *LPMWFILESTAMP;

// The parameter block of a suite message box (MwSuiteMessageBox): 38 bytes, zero-filled
// by the caller. The fields marked "1" are set to 1 by every caller and read by nobody;
// they keep the block's layout.
typedef struct tagMWMSGBOXPARAMS {
    WORD wReserved0;
    DWORD dwReserved2;  // 1
    DWORD dwReserved6;  // 1
    WORD wReserved10;   // 1
    BYTE abReserved12[4];
    WORD wReserved16;  // 1
    BYTE abReserved18[4];
    WORD wKind;  // MW_BOX_KIND_*: chooses the icon
    WORD wReserved24;
    WORD wButtonCount;   // 1 or 2
    WORD wButtonStyle;   // MW_BOX_BUTTONS_OK (1) or MW_BOX_BUTTONS_PROCEED (2)
    LPCSTR lpszButtons;  // "GTMB_OK", "GTMB_OK | GTMB_CANCEL" or "GTMB_PROCEED | GTMB_CANCEL"
} MWMSGBOXPARAMS, *LPMWMSGBOXPARAMS;
#pragma pack(pop)
static_assert(sizeof(MWMSGBOXPARAMS) == 30 + sizeof(LPCSTR), "the block ends with the button list");

#define MW_BOX_KIND_INFORMATION 1
#define MW_BOX_KIND_CONFIRMATION 2
#define MW_BOX_KIND_WARNING 3
#define MW_BOX_KIND_ERROR 4
#define MW_BOX_BUTTONS_OK 1
#define MW_BOX_BUTTONS_PROCEED 2

// Called by MwEnumDatabaseSection once per entry; FALSE stops the walk.
typedef BOOL(CALLBACK* MWDBENTRYPROC)(LPCSTR lpszName, LPCSTR lpszValue, LPARAM lParam);

extern "C" {

// ---- Files by name
// 1 when the file exists (a directory is not a file), else 0.
int WINAPI MwFileExists(LPCSTR lpszPath);
// The file's size; -1 when it is missing. Below 1 means missing or empty.
long WINAPI MwGetFileSize(LPCSTR lpszPath);
// DOS date and time of the last write, and the size; 0 when the file is missing.
int WINAPI MwGetFileStamp(LPCSTR lpszPath, LPMWFILESTAMP lpStamp);
int WINAPI MwDeleteFile(LPCSTR lpszPath);
// Copies lpszSource over lpszDestination (created or replaced).
int WINAPI MwCopyFile(LPCSTR lpszDestination, LPCSTR lpszSource);
// Appends the bytes of lpszSource to the end of lpszDestination, which must exist.
int WINAPI MwAppendFile(LPCSTR lpszDestination, LPCSTR lpszSource);
// Deletes the files (not directories) that a pattern such as "C:\DATA\00000012.QVS\*.*"
// matches. Non-zero when every match was deleted, also when nothing matched.
int WINAPI MwDeleteMatchingFiles(LPCSTR lpszPattern);
// Looks for a file by its name (no directory) in the Windows directory, the system
// directory and then the whole boot drive, and writes the first full path found into
// lpszFullPath (cchFullPath characters). 0, with lpszFullPath emptied, when none is found
// or the path found does not fit.
int WINAPI MwFindFile(LPCSTR lpszName, LPSTR lpszFullPath, UINT cchFullPath);

// ---- Open files (a kernel HANDLE in a long; 0 is none)
// Creates or empties the file for reading and writing.
long WINAPI MwCreateFile(LPCSTR lpszPath);
// Opens an existing file: mode 0 read, 1 write, 2 read and write; others share it.
long WINAPI MwOpenFile(LPCSTR lpszPath, int nMode);
// Reads up to cbToRead bytes from the current position; *lpcbRead is the count read
// (less at the end of the file). 0, or 30.
int WINAPI MwReadFile(long hFile, LPVOID lpBuffer, DWORD cbToRead, LPDWORD lpcbRead);
// Reads the whole file from its start into lpBuffer (cbBuffer bytes); *lpcbRead is its
// size. 0, or 30 (also when the file is larger than the buffer).
int WINAPI MwReadWholeFile(long hFile, LPVOID lpBuffer, DWORD cbBuffer, LPDWORD lpcbRead);
// The size of the open file in *lpdwSize. 0, or 30.
int WINAPI MwGetOpenFileSize(long hFile, LPDWORD lpdwSize);
// Positions the file at its start. 0, or 25.
int WINAPI MwSeekToStart(long hFile);
// Writes cbData bytes at byte offset dwOffset and leaves the position behind them.
// 0; -1 when the handle is invalid or the offset cannot be reached; 29 when the write fails.
int WINAPI MwWriteAt(long hFile, DWORD dwOffset, LPCVOID lpData, DWORD cbData);
int WINAPI MwCloseFile(long hFile);
// Copies cbCount bytes from the current position of hFile into lpszDestination, created
// or replaced. On failure (also when fewer bytes are left) the destination stays as it was.
int WINAPI MwCopyFileBytes(long hFile, DWORD cbCount, LPCSTR lpszDestination);

// ---- Directories and paths
// Non-zero when the directory exists (a trailing backslash is allowed).
int WINAPI MwDirectoryExists(LPCSTR lpszPath);
// Non-zero when the directory exists and holds no file and no directory.
int WINAPI MwIsDirectoryEmpty(LPCSTR lpszPath);
// Creates one directory; its parent must exist, and it must not exist yet.
int WINAPI MwCreateDirectory(LPCSTR lpszPath);
// Makes sure the directory exists, creating every missing level.
int WINAPI MwCreateDirectoryPath(LPCSTR lpszPath);
// Removes the directory when it is empty; non-zero when it was removed.
int WINAPI MwRemoveEmptyDirectory(LPCSTR lpszPath);
// Splits "C:\WINDOWS\WIN.INI" into "C:\WINDOWS\" and "WIN.INI". Each output (either may
// be null) holds MW_PATH_PART_SIZE characters; 0, with both emptied, when a part would
// not fit or the path is empty.
int WINAPI MwSplitPath(LPCSTR lpszPath, LPSTR lpszDirectory, LPSTR lpszName);
// Appends a backslash unless the path (cchPath characters of buffer) ends with one or is
// empty; 0 when there is no room.
int WINAPI MwAddTrailingBackslash(LPSTR lpszPath, UINT cchPath);
// Drops one trailing backslash, except from a drive's root ("C:\").
void WINAPI MwDropTrailingBackslash(LPSTR lpszPath);
// Non-zero when the path ends with a backslash.
int WINAPI MwEndsWithBackslash(LPCSTR lpszPath);
// The directory of the loaded module lpszModuleName ("QVXDLL32.DLL"; null: the program),
// with a trailing backslash when bWithBackslash is 1 (a drive's root keeps its own).
// 0 when the module is not loaded or the directory does not fit in cchDirectory.
int WINAPI MwGetModuleDirectory(LPCSTR lpszModuleName, LPSTR lpszDirectory, UINT cchDirectory, int bWithBackslash);

// ---- Text and lists
// Trims every character of lpszChars off both ends of lpszText, in place; returns lpszText.
LPSTR WINAPI MwTrimChars(LPSTR lpszText, LPCSTR lpszChars);
// Copies the line that starts at lpszPosition into lpszLine (cchLine characters, at least
// 2; MW_LINE_BUFFER_SIZE for the longest line) without its CR LF or LF, and returns where
// the next line starts; null, with lpszLine emptied, at the end of the text. A line longer
// than MW_MAX_LINE_LENGTH (or the buffer) is cut, and its rest comes as the next line.
LPCSTR WINAPI MwGetNextLine(LPCSTR lpszPosition, LPSTR lpszLine, UINT cchLine);
// Removes, in place, every entry of a list separated by runs of chSeparator that names
// lpszFileName (the entry itself or its last path component, without regard to case),
// and joins the rest with single chJoin characters. Returns how many were removed.
int WINAPI MwRemoveListEntries(LPSTR lpszList, LPCSTR lpszFileName, CHAR chSeparator, CHAR chJoin);

// ---- Memory
// Zero-filled memory of the process heap; the flags (GMEM_*) are accepted and the memory
// is always fixed and zero-filled. Null on failure.
LPVOID WINAPI MwAllocate(UINT uFlags, DWORD cbSize);
// Frees memory of MwAllocate or of any buffer this library or DATBOX32 handed out.
void WINAPI MwFree(LPVOID lpMemory);

// ---- Message boxes and notices
// A suite message box (MessageBoxA): lpszCaption is a text or MAKEINTRESOURCE(row) of
// hModule's string table; the block chooses the icon and the buttons ("Proceed" is shown
// as OK). Answers IDOK (also for Proceed) or IDCANCEL (2); 0 when the box failed.
int WINAPI MwSuiteMessageBox(HWND hwndOwner, DWORD dwReserved, HINSTANCE hModule, LPCSTR lpszText, LPCSTR lpszCaption,
                             const MWMSGBOXPARAMS* lpParams);
// A message box of two string-table rows of hModule with MB_* style flags; the answer of
// MessageBoxA, 0 when a row is missing or the box failed.
int WINAPI MwStringMessageBox(HWND hwndOwner, HINSTANCE hModule, UINT uTextRow, UINT uCaptionRow, UINT uStyle);
// Shows a small notice window with row uTextRow of hModule's string table, centred on
// hwndOwner (or the screen), and returns it at once; null on failure. Close it with
// MwCloseNotice.
HWND WINAPI MwShowNotice(HWND hwndOwner, HINSTANCE hModule, UINT uTextRow);
int WINAPI MwCloseNotice(HWND hwndNotice);

// ---- Dialogs and controls
// DialogBoxParamA: the answer given to EndDialog, -1 on failure.
INT_PTR WINAPI MwDialogBoxParam(HINSTANCE hModule, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC lpfnDialog,
                                LPARAM lParam);
int WINAPI MwEndDialog(HWND hwndDialog, INT_PTR nResult);
// Centres the window on its parent, or its owner, or else the screen, without resizing it.
int WINAPI MwCenterWindow(HWND hwnd);
// The width of the window's client area; 0 when it is no window.
int WINAPI MwGetClientWidth(HWND hwnd);
// The selected rows of a multi-select list box, in *lppnItems as an array of MwAllocate
// (free it with MwFree); answers their count. With none selected, or on failure, answers
// 0 and *lppnItems is null.
int WINAPI MwGetListBoxSelection(HWND hwndListBox, int** lppnItems);

// ---- Suite database and system
// Calls lpfnEntry once per entry of section lpszSection of the suite database
// lpszDatabasePath, in file order; answers the number of entries visited (0 also when
// the file or section is missing).
int WINAPI MwEnumDatabaseSection(LPCSTR lpszDatabasePath, LPCSTR lpszSection, MWDBENTRYPROC lpfnEntry, LPARAM lParam);
// The boot drive, 1 for A:, 3 for C:.
int WINAPI MwGetBootDrive(void);
// 'A' for 1, 'C' for 3; 0 for a number outside 1 to 26.
CHAR WINAPI MwDriveLetter(int nDrive);
// TRUE unless the suite's settings say no (MW_TRACK_REGISTRY_KEY above).
BOOL WINAPI MwMayTrackRegistry(void);
// Restarts Windows. When the session restarts, the program ends with it and the call
// does not return; it returns only when the restart was refused. Without a running
// session the request is noted in the debugger output and the program ends (exit code
// 0): the next start of the machine is the restart.
void WINAPI MwRestartWindows(void);
// Per-process initialisation, called once when a module of the suite attaches.
int WINAPI MwInitializeProcess(void);
}
