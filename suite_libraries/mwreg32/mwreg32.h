// MWREG32.DLL: the suite's registry-reading library. Programs link it at load time and
// reach its reader by ordinal (mwreg32.exports).
#pragma once
#include <win32/types.h>

// Reads the value lpValueName of the key lpSubKey under hRoot into lpBuffer (cbBuffer
// bytes) when the value has the type *lpdwType (REG_SZ for text). Answers 1 when it was
// read, a text always ending with its NUL inside the buffer; 0 when the key or value is
// missing, has another type, or does not fit, and then lpBuffer holds no text.
extern "C" int WINAPI MWRegQueryValue(HKEY hRoot, LPCSTR lpSubKey, LPCSTR lpValueName, LPDWORD lpdwType, LPSTR lpBuffer,
                                      DWORD cbBuffer);
