/*
 * Exports the registry reader under ordinal 2; a zero row ends the table.
 */
#include <win32/exports.h>

#include "mwreg32.h"

static const W95_EXPORT kExports[] = {
    {2, "MWRegQueryValue", (void*)&MWRegQueryValue},
    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(kExports)
