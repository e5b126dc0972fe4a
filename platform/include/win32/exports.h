// A module's export table: every plain export with its ordinal and name, so that
// GetProcAddress finds it by either, as callers that link by ordinal expect.
// Each module defines one table in its exports.cpp, ended by a zero entry:
//   extern "C" const W95_EXPORT W95ExportTable[] = { {2, "Name", (void*)&Name}, {0, nullptr, nullptr} };
#pragma once
#include "types.h"

struct W95_EXPORT {
    WORD wOrdinal;
    const char* pszName;  // null for an export by ordinal only
    void* pfnAddress;
};

// A module's resources: string-table rows, dialog templates, bitmaps and other binary
// data, found by module handle, type and id. Defined in the module's resources.cpp:
//   extern "C" const W95_RESOURCE W95ResourceTable[] = { {RT_STRING, 1, "Text", 0}, ..., {0, 0, nullptr, 0} };
// For RT_STRING the data is a NUL-terminated string and cbData may be 0.
struct W95_RESOURCE {
    WORD wType;
    WORD wId;
    const void* pData;
    DWORD cbData;
};

#define W95_EXPORT_TABLE_SYMBOL "W95ExportTable"
#define W95_RESOURCE_TABLE_SYMBOL "W95ResourceTable"
