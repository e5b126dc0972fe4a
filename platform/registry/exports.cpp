// ADVAPI32's export table: the registry functions, numbered in alphabetical order.
#include <win32/exports.h>
#include <win32/registry.h>

// Each row gives an ordinal, the exported name and the function's address. The ordinals run from 1
// to 18 without a gap, and the row of nulls closes the table. A program may import by ordinal
// instead of by name, so a number once given has to stay with its function; a new function takes
// the next number, before the closing row.
static const W95_EXPORT kExports[] = {
    {1, "RegCloseKey", reinterpret_cast<void*>(&RegCloseKey)},
    {2, "RegCreateKeyA", reinterpret_cast<void*>(&RegCreateKeyA)},
    {3, "RegCreateKeyExA", reinterpret_cast<void*>(&RegCreateKeyExA)},
    {4, "RegDeleteKeyA", reinterpret_cast<void*>(&RegDeleteKeyA)},
    {5, "RegDeleteValueA", reinterpret_cast<void*>(&RegDeleteValueA)},
    {6, "RegEnumKeyA", reinterpret_cast<void*>(&RegEnumKeyA)},
    {7, "RegEnumKeyExA", reinterpret_cast<void*>(&RegEnumKeyExA)},
    {8, "RegEnumValueA", reinterpret_cast<void*>(&RegEnumValueA)},
    {9, "RegFlushKey", reinterpret_cast<void*>(&RegFlushKey)},
    {10, "RegOpenKeyA", reinterpret_cast<void*>(&RegOpenKeyA)},
    {11, "RegOpenKeyExA", reinterpret_cast<void*>(&RegOpenKeyExA)},
    {12, "RegQueryInfoKeyA", reinterpret_cast<void*>(&RegQueryInfoKeyA)},
    {13, "RegQueryValueA", reinterpret_cast<void*>(&RegQueryValueA)},
    {14, "RegQueryValueExA", reinterpret_cast<void*>(&RegQueryValueExA)},
    {15, "RegSetValueA", reinterpret_cast<void*>(&RegSetValueA)},
    {16, "RegSetValueExA", reinterpret_cast<void*>(&RegSetValueExA)},
    {17, "W95CopyHiveFile", reinterpret_cast<void*>(&W95CopyHiveFile)},
    {18, "W95CheckHiveFile", reinterpret_cast<void*>(&W95CheckHiveFile)},
    {0, nullptr, nullptr},
};

// Hands the finished table over, so it has to follow the array's definition.
W95_DEFINE_EXPORT_TABLE(kExports)
