// How the APIs turn their path arguments into host paths. Internal to the personality.
#pragma once
#include <memory>
#include <string>
#include <win32/types.h>
#include "kernel32/machine/machine.h"

namespace w95 {

// The process's current directory as a Windows path ("C:\WORK").
std::string CurrentDirectory();
void SetCurrentDirectoryPath(const std::string& windowsPath);

// Normalises `windowsPath` against the current directory and maps it into the current
// machine. On failure sets the last error (ERROR_PATH_NOT_FOUND outside any machine)
// and returns false.
bool ResolveApiPath(LPCSTR windowsPath, ResolvedPath& out, bool allowWildcards = false);

// Like ResolveApiPath, and fails with ERROR_FILE_NOT_FOUND when nothing is there.
bool ResolveExistingPath(LPCSTR windowsPath, ResolvedPath& out);

// The Windows path of a host path inside the current machine, or "" outside it.
std::string WindowsPathOfHost(const std::string& hostPath);

}  // namespace w95
