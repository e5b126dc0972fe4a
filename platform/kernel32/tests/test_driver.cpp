// A driver (TESTDRV.VXD) for the device tests. It notes each message it gets as a line of
// C:\DRIVER.LOG ("init", "control CODE", "exit") and answers:
//   code 1  copies the input to the output and returns its length
//   code 2  fails with ERROR_ACCESS_DENIED
// It refuses to load while C:\REFUSE.TXT exists (ERROR_NOT_READY).
#include <cstring>
#include <string>

#include <win32/win32.h>
#include <win32/vxd.h>

static void Note(const std::string& line) {
    HANDLE log = CreateFileA("C:\\DRIVER.LOG", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return;
    SetFilePointer(log, 0, nullptr, FILE_END);
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(log);
}

static DWORD Control(const DIOCPARAMETERS& parameters) {
    Note("control " + std::to_string(parameters.dwIoControlCode));
    switch (parameters.dwIoControlCode) {
    case 1: {
        DWORD length = parameters.cbInBuffer < parameters.cbOutBuffer ? parameters.cbInBuffer : parameters.cbOutBuffer;
        if (length) std::memcpy(parameters.lpvOutBuffer, parameters.lpvInBuffer, length);
        *parameters.lpcbBytesReturned = length;
        return ERROR_SUCCESS;
    }
    case 2: return ERROR_ACCESS_DENIED;
    default: return ERROR_NOT_SUPPORTED;
    }
}

extern "C" DWORD WINAPI VxDControl(DWORD dwMessage, PDIOCPARAMETERS pParameters) {
    switch (dwMessage) {
    case SYS_DYNAMIC_DEVICE_INIT:
        if (GetFileAttributesA("C:\\REFUSE.TXT") != INVALID_FILE_ATTRIBUTES) return ERROR_NOT_READY;
        Note("init");
        return ERROR_SUCCESS;
    case SYS_DYNAMIC_DEVICE_EXIT: Note("exit"); return ERROR_SUCCESS;
    case W32_DEVICEIOCONTROL: return Control(*pParameters);
    default: return ERROR_SUCCESS;
    }
}
