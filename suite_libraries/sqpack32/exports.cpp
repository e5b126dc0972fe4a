/*
 * Pairs each SQPACK32 function with its ordinal and name for the module's export table.
 */
#include <win32/exports.h>

#include "sqpack32.h"

static const W95_EXPORT kExports[] = {
    {SQPACK_ORDINAL_COMPRESS_FILE, "SqCompressFile", (void*)&SqCompressFile},
    {SQPACK_ORDINAL_EXPAND_FILE, "SqExpandFile", (void*)&SqExpandFile},
    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(kExports)
