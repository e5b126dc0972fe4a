// A program that writes a profile value, says it is ready and waits to be ended.
#include <win32/win32.h>

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    WritePrivateProfileStringA("Ending", "Written", "yes", "ENDING.INI");
    HANDLE ready = CreateFileA("C:\\READY", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(ready);
    Sleep(INFINITE);
    return 0;
}
