// The export table of MWCORE32.DLL: every function by its name and by its ordinal.
#include <win32/exports.h>

#include "MwCore32.h"

// Lists the library's functions for callers that import them by name or by ordinal, and hands the
// list to the loader. The macro builds each entry from a single identifier, which gives both the
// exported name and the address, so renaming a function also renames its export. Entries are
// grouped by subject, not sorted by ordinal.
#define MW_EXPORT(ordinal, function) \
    { ordinal, #function, (void*)&function }

// Programs linked by ordinal find a function by its number alone, so an existing number must not
// change or be given to another function. A new entry needs an unused ordinal and goes before the
// zero entry, which ends the table.
static const W95_EXPORT kExports[] = {
    // Files by name
    MW_EXPORT(117, MwFileExists),
    MW_EXPORT(79, MwGetFileSize),
    MW_EXPORT(27, MwGetFileStamp),
    MW_EXPORT(39, MwDeleteFile),
    MW_EXPORT(41, MwCopyFile),
    MW_EXPORT(249, MwAppendFile),
    MW_EXPORT(233, MwDeleteMatchingFiles),
    MW_EXPORT(34, MwFindFile),
    // Open files
    MW_EXPORT(69, MwCreateFile),
    MW_EXPORT(70, MwOpenFile),
    MW_EXPORT(75, MwReadFile),
    MW_EXPORT(74, MwReadWholeFile),
    MW_EXPORT(78, MwGetOpenFileSize),
    MW_EXPORT(83, MwSeekToStart),
    MW_EXPORT(89, MwWriteAt),
    MW_EXPORT(84, MwCloseFile),
    MW_EXPORT(254, MwCopyFileBytes),
    // Directories and paths
    MW_EXPORT(6, MwDirectoryExists),
    MW_EXPORT(255, MwIsDirectoryEmpty),
    MW_EXPORT(18, MwCreateDirectory),
    MW_EXPORT(19, MwCreateDirectoryPath),
    MW_EXPORT(256, MwRemoveEmptyDirectory),
    MW_EXPORT(7, MwSplitPath),
    MW_EXPORT(40, MwAddTrailingBackslash),
    MW_EXPORT(131, MwDropTrailingBackslash),
    MW_EXPORT(134, MwEndsWithBackslash),
    MW_EXPORT(128, MwGetModuleDirectory),
    // Text and lists
    MW_EXPORT(145, MwTrimChars),
    MW_EXPORT(151, MwGetNextLine),
    MW_EXPORT(262, MwRemoveListEntries),
    // Memory
    MW_EXPORT(120, MwAllocate),
    MW_EXPORT(121, MwFree),
    // Message boxes and notices
    MW_EXPORT(42, MwSuiteMessageBox),
    MW_EXPORT(165, MwStringMessageBox),
    MW_EXPORT(95, MwShowNotice),
    MW_EXPORT(96, MwCloseNotice),
    // Dialogs and controls
    MW_EXPORT(502, MwDialogBoxParam),
    MW_EXPORT(506, MwEndDialog),
    MW_EXPORT(94, MwCenterWindow),
    MW_EXPORT(46, MwGetClientWidth),
    MW_EXPORT(218, MwGetListBoxSelection),
    // Suite database and system
    MW_EXPORT(229, MwEnumDatabaseSection),
    MW_EXPORT(36, MwGetBootDrive),
    MW_EXPORT(33, MwDriveLetter),
    MW_EXPORT(245, MwMayTrackRegistry),
    MW_EXPORT(246, MwRestartWindows),
    MW_EXPORT(403, MwInitializeProcess),
    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(kExports)
