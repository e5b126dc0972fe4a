/*
 * Publishes ParseRegistryOutPut as the library's single export, in a table closed by an empty
 * entry.
 */
#include <win32/exports.h>

#include "hivler.h"

static const W95_EXPORT kExports[] = {
    {2, "ParseRegistryOutPut", (void*)&ParseRegistryOutPut},
    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(kExports)
