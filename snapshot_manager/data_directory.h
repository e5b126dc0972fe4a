// Where the snapshot data lie: the data directory named in mendwell.ini, or the program
// directory's "Data" folder when the setting is empty.
#pragma once
#include <win32/types.h>

#define QVX_DATA_DIRECTORY_CHARS 256  // 255 characters and the terminator
#define QVX_SUITE_SETTINGS_FILE "Mendwell.INI"
#define QVX_DEFAULT_DATA_FOLDER "Data"

// Fills lpszDirectory (QVX_DATA_DIRECTORY_CHARS) with the data directory and its trailing
// backslash: mendwell.ini's setting lpszSection/lpszKey, or lpszProgramDirectory + "Data\".
// Empty when neither fits. The monitor, the first-run program and the snapshot program
// find the same directory through it, each with the names of its own string table.
void LocateDataDirectory(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszProgramDirectory, LPSTR lpszDirectory);

// The data directory as QVXDLL32 finds it (its string table's names, its own directory).
void LocateQuivaneDataDirectory(LPSTR lpszDirectory);

// Whether the directory exists, is not empty and holds the three data files.
bool IsDataDirectoryComplete(LPCSTR lpszDirectory);
