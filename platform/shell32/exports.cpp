// SHELL32's export table: the shell functions, numbered in alphabetical order.
#include <win32/exports.h>
#include <win32/shell.h>

static const W95_EXPORT kExports[] = {
    {1, "SHGetDesktopFolder", reinterpret_cast<void*>(&SHGetDesktopFolder)},
    {2, "SHGetMalloc", reinterpret_cast<void*>(&SHGetMalloc)},
    {3, "SHGetPathFromIDListA", reinterpret_cast<void*>(&SHGetPathFromIDListA)},
    {4, "SHGetSpecialFolderLocation", reinterpret_cast<void*>(&SHGetSpecialFolderLocation)},
    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(kExports)
