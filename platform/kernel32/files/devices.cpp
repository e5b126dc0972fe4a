// Dynamically loaded drivers (win32/vxd.h) and the device handles that reach them.
#include "kernel32/files/devices.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <win32/kernel.h>
#include <win32/vxd.h>
#include "kernel32/handles/handles.h"
#include "kernel32/machine/paths.h"
#include "kernel32/text/text.h"

namespace w95 {
namespace {

constexpr char kDevicePrefix[] = "\\\\.\\";
constexpr size_t kDevicePrefixLength = sizeof kDevicePrefix - 1;
constexpr char kDriverExtension[] = ".VXD";

struct LoadedDriver {
    HMODULE module = nullptr;
    VXD_CONTROL_PROC control = nullptr;
    int handles = 0;
    bool keepLoaded = false;  // a handle without FILE_FLAG_DELETE_ON_CLOSE was opened
};

// The drivers of this process by host path. Loading, counting and unloading happen under
// one lock, so a driver's exit never overlaps a new load of the same file. Never
// destroyed, as handles may still be closed while the process ends.
struct DriverTable {
    std::mutex mutex;
    std::map<std::string, LoadedDriver> drivers;
};

DriverTable& Drivers() {
    static auto* table = new DriverTable;
    return *table;
}

// A process that ends does not unload its drivers one by one: the end of the process
// is their unloading, and the state they would tear down is already going away. An
// unload already under way on another thread (whose call held the last handle's object)
// is waited for, so that it never runs into the process's end.
bool g_processEnding = false;

void NoteProcessEnd() {
    DriverTable& table = Drivers();
    std::lock_guard<std::mutex> lock(table.mutex);
    g_processEnding = true;
}

// Loads the driver (the first time) and counts one more handle on it; 0 or an error.
DWORD AcquireDriver(const ResolvedPath& file, bool deleteOnClose, VXD_CONTROL_PROC& control) {
    DriverTable& table = Drivers();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.drivers.find(file.hostPath);
    if (it == table.drivers.end()) {
        HMODULE module = LoadLibraryA(file.windowsPath.c_str());
        if (!module) return GetLastError();
        auto procedure = reinterpret_cast<VXD_CONTROL_PROC>(GetProcAddress(module, VXD_CONTROL_PROC_NAME));
        if (!procedure) {
            FreeLibrary(module);
            return ERROR_BAD_FORMAT;
        }
        if (DWORD refusal = procedure(SYS_DYNAMIC_DEVICE_INIT, nullptr)) {
            FreeLibrary(module);
            return refusal;
        }
        it = table.drivers.emplace(file.hostPath, LoadedDriver{module, procedure}).first;
    }
    ++it->second.handles;
    if (!deleteOnClose) it->second.keepLoaded = true;
    control = it->second.control;
    return ERROR_SUCCESS;
}

void ReleaseDriver(const std::string& hostPath) {
    DriverTable& table = Drivers();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (g_processEnding) return;
    auto it = table.drivers.find(hostPath);
    if (it == table.drivers.end() || --it->second.handles > 0 || it->second.keepLoaded) return;
    it->second.control(SYS_DYNAMIC_DEVICE_EXIT, nullptr);
    FreeLibrary(it->second.module);
    table.drivers.erase(it);
}

class DeviceObject : public KernelObject {
public:
    DeviceObject(std::string hostPath, VXD_CONTROL_PROC control)
        : m_hostPath(std::move(hostPath)), m_control(control) {}
    ~DeviceObject() override { ReleaseDriver(m_hostPath); }
    DWORD Control(DIOCPARAMETERS& parameters) const { return m_control(W32_DEVICEIOCONTROL, &parameters); }

private:
    std::string m_hostPath;
    VXD_CONTROL_PROC m_control;
};

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace

bool IsDeviceName(LPCSTR fileName) {
    return fileName && std::strncmp(fileName, kDevicePrefix, kDevicePrefixLength) == 0;
}

HANDLE OpenDevice(LPCSTR deviceName, DWORD flagsAndAttributes) {
    static std::once_flag endNoted;
    std::call_once(endNoted, [] { std::atexit(NoteProcessEnd); });
    std::string path = deviceName + kDevicePrefixLength;
    // Only driver files are devices here; there are no devices built into the system.
    if (!EndsWithNoCase(path, kDriverExtension)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    ResolvedPath file;
    if (!ResolveExistingPath(path.c_str(), file)) return INVALID_HANDLE_VALUE;
    VXD_CONTROL_PROC control = nullptr;
    if (DWORD error = AcquireDriver(file, (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0, control)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = AddHandle(std::make_shared<DeviceObject>(file.hostPath, control));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

}  // namespace w95

using namespace w95;

extern "C" BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                                       LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                                       LPOVERLAPPED) {
    if (lpBytesReturned) *lpBytesReturned = 0;
    std::shared_ptr<KernelObject> object = LookupHandle(hDevice);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto device = std::dynamic_pointer_cast<DeviceObject>(object);
    if (!device) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    if ((!lpInBuffer && nInBufferSize) || (!lpOutBuffer && nOutBufferSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD returned = 0;
    DIOCPARAMETERS parameters{hDevice,     dwIoControlCode, lpInBuffer, nInBufferSize,
                              lpOutBuffer, nOutBufferSize,  &returned};
    DWORD error = device->Control(parameters);
    if (lpBytesReturned) *lpBytesReturned = returned;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
