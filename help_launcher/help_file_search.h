// Where the help files are: an "Advisor" folder next to the program, under the
// suite's install directory, or under the suite's folder on a CD-ROM drive.
#pragma once
#include <win32/types.h>

// The installation's registry key, read through MWREG32.
#define HELPLAUNCH_INSTALLED_KEY "SOFTWARE\\Halcyra Inc\\Installed"

// Puts the full path of the first lpHelpFile found into lpHelpPath (MAX_PATH bytes);
// FALSE, with lpHelpPath empty, when it is in none of the places.
BOOL FindHelpFile(LPCSTR lpProgramDir, LPCSTR lpHelpFile, LPSTR lpHelpPath);
