// QVXDLL32.DLL, the snapshot manager library: its module instance handle, stored when a
// process attaches.
#pragma once
#include <win32/types.h>

HINSTANCE QvxDll32Instance();
