// Windows 95 programs find the Win16 lock through three unnamed KERNEL32 exports
// (ordinals 93, 97 and 98) that they read from KERNEL32's own image headers. KERNEL32
// here is an ELF object, so it carries a small PE image of headers and an export
// directory of its export list in memory, and GetModuleHandleA("KERNEL32") answers with
// that image. The
// lock behind the exports is a machine-wide lock, so no two programs of the machine hold
// it at once.
#include "kernel32/modules/kernel32_image.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>

#include <win32/exports.h>
#include <win32/pe_image.h>
#include "kernel32/machine/machine.h"

namespace w95 {
namespace {

constexpr const char* kLockName = "win16";

struct SystemLock {
    std::recursive_mutex inProcess;  // outside a machine the lock is the process's own
};
SystemLock g_win16Lock;

// The image's headers and export directory; the function table follows it.
struct ImageHeaders {
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    IMAGE_EXPORT_DIRECTORY exports;
    char name[16];
};

// RVAs are 32-bit offsets from the image, so the image must lie below the code it
// points at and within 4 GB of it: it is placed in a free page below KERNEL32 itself.
void* MapBelow(uintptr_t code, size_t size) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (uintptr_t distance = 1 << 16; distance < (uintptr_t{1} << 31); distance <<= 1) {
        uintptr_t wanted = (code - distance) & ~(page - 1);
        void* image = mmap(reinterpret_cast<void*>(wanted), size, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (image != MAP_FAILED) return image;
    }
    return nullptr;
}

// Every row of KERNEL32's export list, by its ordinal.
ImageHeaders* BuildImage() {
    DWORD highest = 0;
    uintptr_t lowest = UINTPTR_MAX;
    for (const W95_EXPORT* entry = w95ModuleExports; entry->pfnAddress; ++entry) {
        highest = std::max<DWORD>(highest, entry->wOrdinal);
        lowest = std::min(lowest, reinterpret_cast<uintptr_t>(entry->pfnAddress));
    }
    const size_t size = sizeof(ImageHeaders) + highest * sizeof(DWORD);
    auto* image = static_cast<ImageHeaders*>(MapBelow(lowest, size));
    if (!image) return nullptr;
    std::memset(image, 0, size);
    image->dos.e_magic = IMAGE_DOS_SIGNATURE;
    image->dos.e_lfanew = offsetof(ImageHeaders, nt);
    image->nt.Signature = IMAGE_NT_SIGNATURE;
    image->nt.FileHeader.Machine = IMAGE_FILE_MACHINE_I386;
    image->nt.FileHeader.SizeOfOptionalHeader = sizeof(IMAGE_OPTIONAL_HEADER32);
    image->nt.FileHeader.Characteristics = IMAGE_FILE_DLL;
    image->nt.OptionalHeader.Magic = IMAGE_NT_OPTIONAL_HDR32_MAGIC;
    image->nt.OptionalHeader.MajorOperatingSystemVersion = 4;
    image->nt.OptionalHeader.SizeOfHeaders = static_cast<DWORD>(size);
    image->nt.OptionalHeader.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
    image->nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT] = {
        static_cast<DWORD>(offsetof(ImageHeaders, exports)), sizeof(IMAGE_EXPORT_DIRECTORY)};
    std::strcpy(image->name, "KERNEL32.DLL");
    image->exports.Name = offsetof(ImageHeaders, name);
    image->exports.Base = 1;
    image->exports.NumberOfFunctions = highest;
    image->exports.AddressOfFunctions = sizeof(ImageHeaders);
    auto* functions = reinterpret_cast<DWORD*>(image + 1);
    for (const W95_EXPORT* entry = w95ModuleExports; entry->pfnAddress; ++entry)
        functions[entry->wOrdinal - 1] =
            static_cast<DWORD>(reinterpret_cast<uintptr_t>(entry->pfnAddress) - reinterpret_cast<uintptr_t>(image));
    mprotect(image, size, PROT_READ);
    return image;
}

}  // namespace

HMODULE Kernel32Image() {
    static ImageHeaders* image = BuildImage();
    return reinterpret_cast<HMODULE>(image);
}

}  // namespace w95

extern "C" void* WINAPI Win16LockAddress() {
    return &w95::g_win16Lock;
}

extern "C" void WINAPI EnterSystemLock(void* lock) {
    if (lock != &w95::g_win16Lock) return;
    w95::g_win16Lock.inProcess.lock();
    if (auto machine = w95::Machine::Current()) w95::AcquireMachineLock(*machine, w95::kLockName);
}

extern "C" void WINAPI LeaveSystemLock(void* lock) {
    if (lock != &w95::g_win16Lock) return;
    if (auto machine = w95::Machine::Current()) w95::ReleaseMachineLock(*machine, w95::kLockName);
    w95::g_win16Lock.inProcess.unlock();
}
