// OPENVXD.EXE, a program for the driver's tests: opens the device named on its command
// line as the monitor does and ends with 0, or with the error that refused it.
#include <win32/win32.h>

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    HANDLE driver = CreateFileA(lpCmdLine, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (driver == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    CloseHandle(driver);
    return 0;
}
