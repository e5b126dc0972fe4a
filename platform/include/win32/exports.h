// A module's export table: every plain export with its ordinal and name, so that
// GetProcAddress finds it by either, as callers that link by ordinal expect. And its
// resources: string-table rows, dialog templates, bitmaps and other binary data, found by
// module handle, type and id.
//
// A module's exports are rows of its export list (NAME.exports beside its sources), from
// which the build generates its table `w95ModuleExports`, ended by a zero entry. Its
// resources are listed in its resources.cpp, ended by a zero entry, and published with
// the macro below:
//   static const W95_RESOURCE kResources[] = {{RT_STRING, 1, "Text", 0}, {0, 0, nullptr, 0}};
//   W95_DEFINE_RESOURCE_TABLE(kResources)
// For RT_STRING the data is a NUL-terminated string and cbData may be 0.
//
// The tables are reached through functions of one well-known name per module: every
// module defines the same names, and functions (unlike data) may be defined in several
// modules of a process without a clash.
#pragma once
#include "types.h"

struct W95_EXPORT {
    WORD wOrdinal;
    const char* pszName;  // null for an export by ordinal only
    void* pfnAddress;
};

struct W95_RESOURCE {
    WORD wType;
    WORD wId;
    const void* pData;
    DWORD cbData;
};

// The module's own export table, for code inside the module; hidden, so that every module
// has its own.
extern "C" __attribute__((visibility("hidden"))) const W95_EXPORT w95ModuleExports[];

typedef const W95_EXPORT* (*W95_EXPORT_TABLE_PROC)(void);
typedef const W95_RESOURCE* (*W95_RESOURCE_TABLE_PROC)(void);

#define W95_EXPORT_TABLE_SYMBOL "W95ExportTable"
#define W95_RESOURCE_TABLE_SYMBOL "W95ResourceTable"

#define W95_DEFINE_EXPORT_TABLE(table)                                                         \
    extern "C" __attribute__((visibility("default"))) const W95_EXPORT* W95ExportTable(void) { \
        return table;                                                                          \
    }
#define W95_DEFINE_RESOURCE_TABLE(table)                                                           \
    extern "C" __attribute__((visibility("default"))) const W95_RESOURCE* W95ResourceTable(void) { \
        return table;                                                                              \
    }
