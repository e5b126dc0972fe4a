/*
 * Opens the driver and sends it control codes. The handle that Open gets decides what the rest can
 * do: the requests go through Control, which answers FALSE without calling the driver while no
 * handle is open.
 */
#include "driver_channel.h"

#include <cstring>

#include <win32/win32.h>

#define DEVICE_PREFIX "\\\\.\\"
#define DRIVER_FILE_NAME "\\VQVANED.VXD"

CDriverChannel::~CDriverChannel() {
    if (IsOpen()) CloseHandle(m_hDriver);
}

BOOL CDriverChannel::Open(LPCSTR lpszProgramDir) {
    char szShortDir[MAX_PATH];
    DWORD cchShortDir = GetShortPathNameA(lpszProgramDir, szShortDir, sizeof szShortDir);
    // A result of the buffer's size or more is the length needed, and then the buffer holds no
    // usable path.
    if (cchShortDir == 0 || cchShortDir >= sizeof szShortDir) return FALSE;
    // The directory's own trailing backslash would double the one before the file name.
    if (szShortDir[cchShortDir - 1] == '\\') szShortDir[--cchShortDir] = '\0';
    char szDevice[sizeof DEVICE_PREFIX + MAX_PATH + sizeof DRIVER_FILE_NAME];
    wsprintfA(szDevice, "%s%s%s", DEVICE_PREFIX, szShortDir, DRIVER_FILE_NAME);
    m_hDriver = CreateFileA(szDevice, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    return IsOpen();
}

BOOL CDriverChannel::SetCallback(PREGISTRY_EVENT_ROUTINE pfnRoutine) {
    // Success takes both a completed call and a nonzero answer from the driver, so the answer
    // starts at 0.
    DWORD dwRegistered = 0;
    return Control(IOCTL_VADIDI_SET_CALLBACK, &pfnRoutine, sizeof pfnRoutine, &dwRegistered, sizeof dwRegistered) &&
           dwRegistered != 0;
}

void CDriverChannel::ReleaseEvent(ULONG_PTR dwRecord) {
    Control(IOCTL_VADIDI_RELEASE_EVENT, &dwRecord, sizeof dwRecord, nullptr, 0);
}

void CDriverChannel::Stop() {
    Control(IOCTL_VADIDI_STOP, nullptr, 0, nullptr, 0);
}

void CDriverChannel::EnableReporting(BOOL bEnable) {
    DWORD dwEnable = bEnable ? 1 : 0;
    DWORD dwAnswer = 0;
    Control(IOCTL_VADIDI_ENABLE, &dwEnable, sizeof dwEnable, &dwAnswer, sizeof dwAnswer);
}

// Without an OVERLAPPED the call waits for its result and requires cbReturned, though its value is
// not used.
BOOL CDriverChannel::Control(DWORD dwCode, LPVOID lpIn, DWORD cbIn, LPVOID lpOut, DWORD cbOut) {
    DWORD cbReturned = 0;
    return IsOpen() && DeviceIoControl(m_hDriver, dwCode, lpIn, cbIn, lpOut, cbOut, &cbReturned, nullptr);
}
