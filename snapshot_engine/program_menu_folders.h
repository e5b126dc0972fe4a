// The folders of the Start menu's Programs folder, against the list of them kept in
// qvfolder.ini beside QVCOMP32, so that a snapshot can name a program installed or
// removed since the list was written.
#pragma once
#include <win32/types.h>

// Results of GatherProgramMenuFolders.
constexpr int kFolderInstalled = -100;       // a folder the list did not hold
constexpr int kFolderRemoved = -99;          // a listed folder that is gone
constexpr int kNoFolderChange = -2;          // nothing to report
constexpr int kFolderShellUnavailable = -1;  // no shell allocator, desktop folder or list

// Gathers the folders and rewrites the list with them. With nMode 1 it first compares
// them with the list and, for kFolderInstalled or kFolderRemoved, writes the folder's
// last path component into lpszFolder (at least MAX_PATH characters). hWnd owns the
// shell calls and parents the hidden list box; hInstance is the list's module.
extern "C" int WINAPI GatherProgramMenuFolders(HWND hWnd, HINSTANCE hInstance, char* lpszFolder, int nMode);
