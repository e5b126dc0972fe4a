// Device handles: CreateFileA hands names of the form \\.\PATH here. Internal to the
// personality.
#pragma once
#include <win32/types.h>

namespace w95 {

// True for a device name (it begins with \\.\).
bool IsDeviceName(LPCSTR fileName);

// Opens the device a device name names: PATH ending in ".VXD" is a driver file, loaded
// into the process the first time (see win32/vxd.h). Sets the last error and answers
// INVALID_HANDLE_VALUE on failure: ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when the
// file is not there, ERROR_BAD_FORMAT when it is no driver, or the driver's refusal.
HANDLE OpenDevice(LPCSTR deviceName, DWORD flagsAndAttributes);

}  // namespace w95
