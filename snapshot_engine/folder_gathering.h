// Walking a shell folder and every folder below it into a sorted list box.
#pragma once
#include <win32/win32.h>

struct FolderGathering {
    HWND hOwner;       // owner window of the shell calls
    HWND hList;        // the sorted list box that collects the paths
    IMalloc* pMalloc;  // frees the item lists of the enumeration
};

// Adds the parsing name of `folder` (asked of `parent`, which `pidl` is relative to) when
// it holds a backslash, then does the same for each sub-folder. 0 when `folder` or `pidl`
// is missing, when a folder cannot be enumerated, or when that happened below; 1 otherwise.
int GatherFolderTree(const FolderGathering& gathering, IShellFolder* parent, IShellFolder* folder, LPCITEMIDLIST pidl);
