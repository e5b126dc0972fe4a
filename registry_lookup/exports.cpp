/*
 * Publishes the two lookup functions through a table ended by a null entry.
 */
#include <win32/exports.h>

#include "hiveutil.h"

static const W95_EXPORT kExports[] = {
    {1, "GetValueFromRegistry", (void*)&GetValueFromRegistry},
    {2, "FileFromKey", (void*)&FileFromKey},
    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(kExports)
