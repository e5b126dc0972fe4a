// Dynamically loaded device drivers, as a driver sees the personality.
//
// A driver is a module file NAME.VXD (an ELF shared object built like a DLL) that exports
// its control procedure by the name VXD_CONTROL_PROC_NAME. CreateFileA of \\.\ followed by
// the driver's path loads it into the calling process and answers a device handle;
// DeviceIoControl on that handle calls the procedure. A handle opened with
// FILE_FLAG_DELETE_ON_CLOSE unloads the driver when it is the last one closed; a handle
// opened without the flag keeps the driver loaded until the process ends.
//
// The procedure gets one of these messages:
//   SYS_DYNAMIC_DEVICE_INIT  once, when the process loads the driver (no parameters); an
//                            answer other than 0 refuses the load and becomes CreateFileA's
//                            error
//   W32_DEVICEIOCONTROL      for each DeviceIoControl, with its arguments; the answer is 0
//                            for success or the error DeviceIoControl hands on
//   SYS_DYNAMIC_DEVICE_EXIT  once, before the driver is unloaded (no parameters)
// Calls come on whichever threads of the process make them; the driver guards its state.
#pragma once
#include "types.h"

#define SYS_DYNAMIC_DEVICE_INIT 0x1B
#define SYS_DYNAMIC_DEVICE_EXIT 0x1C
#define W32_DEVICEIOCONTROL 0x23

#define VXD_CONTROL_PROC_NAME "VxDControl"

typedef struct tagDIOCPARAMETERS {
    HANDLE hDevice;
    DWORD dwIoControlCode;
    LPVOID lpvInBuffer;
    DWORD cbInBuffer;
    LPVOID lpvOutBuffer;
    DWORD cbOutBuffer;
    LPDWORD lpcbBytesReturned;  // never null; starts at 0
} DIOCPARAMETERS, *PDIOCPARAMETERS;

typedef DWORD(WINAPI* VXD_CONTROL_PROC)(DWORD dwMessage, PDIOCPARAMETERS pParameters);

// Every driver defines its control procedure under this name and lists it in its exports.
extern "C" DWORD WINAPI VxDControl(DWORD dwMessage, PDIOCPARAMETERS pParameters);
