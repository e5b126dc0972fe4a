// The driver's control procedure (see vqvaned.h).
#include <cstdlib>
#include <memory>
#include <mutex>

#include <win32/vxd.h>
#include "vqvaned.h"
#include "watch_device.h"

namespace {

// The device of this process while the driver is loaded. Not a static object: a process
// that ends with the driver loaded must not tear it down. The lock keeps the end of the
// process away from an unload on another thread (the one whose call held the last
// handle's object).
std::mutex g_deviceMutex;
WatchDevice* g_device = nullptr;

// A process that ends with the driver loaded stops the listener's thread before the
// process's own state goes away under it.
void AbandonAtExit() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    if (g_device) g_device->Abandon();
}

DWORD LoadDevice() {
    static std::once_flag exitHandler;
    std::call_once(exitHandler, [] { std::atexit(AbandonAtExit); });
    auto device = std::make_unique<WatchDevice>();
    if (DWORD error = device->Start()) return error;
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_device = device.release();
    return ERROR_SUCCESS;
}

void UnloadDevice() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    delete g_device;
    g_device = nullptr;
}

}  // namespace

extern "C" DWORD WINAPI VxDControl(DWORD dwMessage, PDIOCPARAMETERS pParameters) {
    switch (dwMessage) {
    case SYS_DYNAMIC_DEVICE_INIT: return LoadDevice();
    case SYS_DYNAMIC_DEVICE_EXIT: UnloadDevice(); return ERROR_SUCCESS;
    case W32_DEVICEIOCONTROL:
        return g_device && pParameters ? g_device->Control(*pParameters) : static_cast<DWORD>(ERROR_INVALID_FUNCTION);
    default: return ERROR_SUCCESS;
    }
}
