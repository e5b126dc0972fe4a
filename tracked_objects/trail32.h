// TRAIL32.DLL, the tracked-object library: its one piece of global state, the module
// instance handle, stored when a process attaches; the default set's descriptions come
// from its string table.
#pragma once
#include <win32/types.h>

#define TRAIL32_MODULE_NAME "TRAIL32.DLL"

HINSTANCE Trail32Instance();
