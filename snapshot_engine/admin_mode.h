// Admin mode: the snapshot program's main window, a top-level dialog titled "Timeloom"
// in any process, carries the property "AdminMode". Components then compare with the
// CURRENT copies of the newest snapshot instead of the live files.
#pragma once
#include <win32/types.h>

BOOL IsTimeloomAdminMode();
