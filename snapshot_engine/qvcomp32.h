// QVCOMP32.DLL, the snapshot component engine: its one piece of global state, the
// module instance handle, stored when a process attaches.
#pragma once
#include <win32/types.h>

HINSTANCE QvComp32Instance();
