// QVXDLL32.DLL, the snapshot manager library: its module instance handle and the
// directory that holds it (where the message file, the snapshot program and DETECT.INI
// lie), both stored when a process attaches.
#pragma once
#include <win32/types.h>

#define QVX_PROGRAM_DIRECTORY_CHARS 256

HINSTANCE QvxDll32Instance();
// Without a trailing backslash (a drive's root keeps its own); empty when unknown.
LPCSTR QvxDll32ProgramDirectory();
