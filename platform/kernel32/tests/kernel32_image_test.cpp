// Programs find the Win16 lock by reading KERNEL32's export table themselves.
#include <atomic>

#include <win32/pe_image.h>
#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

class Kernel32ImageTest : public w95::TestMachine {};

using LockAddressProc = void*(WINAPI*)();
using LockProc = void(WINAPI*)(void*);

// What such a program does: check the signatures and the export count, then take the
// function's address by ordinal.
FARPROC ExportByOrdinal(HMODULE module, DWORD ordinal) {
    // A module handle is the address at which the image is loaded, and the offsets in its headers
    // and export table count from there.
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return nullptr;
    DWORD rva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress;
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + rva);
    // The lower bound is tested first because the subtraction is unsigned and would wrap for an
    // ordinal below the base. With a base of 1, ordinal 93 is entry 92.
    if (ordinal < exports->Base || ordinal - exports->Base >= exports->NumberOfFunctions) return nullptr;
    auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
    DWORD function = functions[ordinal - exports->Base];
    // The table has an entry for each ordinal in its range, and 0 marks one that exports nothing.
    // Without this test such a gap would yield the image's own address.
    return function ? reinterpret_cast<FARPROC>(const_cast<BYTE*>(base + function)) : nullptr;
}

TEST_F(Kernel32ImageTest, TheWin16LockIsFoundByOrdinalInKernel32sImage) {
    HMODULE kernel = GetModuleHandleA("KERNEL32");
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(GetModuleHandleA("kernel32.dll"), kernel);
    EXPECT_NE(GetProcAddress(kernel, "CreateFileA"), nullptr) << "the image handle is KERNEL32's handle";
    EXPECT_EQ(GetProcAddress(kernel, MAKEINTRESOURCEA(93)), nullptr) << "the lock exports have no names";

    // Ordinal 93 returns the lock's address, 97 enters the lock and 98 leaves it. The address from
    // the first is the argument of the other two.
    auto lockAddress = reinterpret_cast<LockAddressProc>(ExportByOrdinal(kernel, 93));
    auto enter = reinterpret_cast<LockProc>(ExportByOrdinal(kernel, 97));
    auto leave = reinterpret_cast<LockProc>(ExportByOrdinal(kernel, 98));
    ASSERT_NE(lockAddress, nullptr);
    ASSERT_NE(enter, nullptr);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(ExportByOrdinal(kernel, 99), nullptr);
    EXPECT_EQ(ExportByOrdinal(kernel, 50), nullptr);
    void* lock = lockAddress();
    ASSERT_NE(lock, nullptr);

    enter(lock);
    enter(lock);  // re-entrant within a thread
    int otherProcess = RunChild([&] {
        // Another program of the machine must wait; it times its own attempt out.
        std::atomic<bool> entered{false};
        // The attempt gets a thread of its own because entering has no time limit; the child's
        // first thread can then wait for it and give up.
        HANDLE attempt = CreateThread(
            nullptr, 0,
            [](LPVOID flag) -> DWORD {
                HMODULE k = GetModuleHandleA("KERNEL32");
                // The child finds the lock through its own view of the image instead of using the
                // parent's pointer.
                void* l = reinterpret_cast<LockAddressProc>(ExportByOrdinal(k, 93))();
                reinterpret_cast<LockProc>(ExportByOrdinal(k, 97))(l);
                *static_cast<std::atomic<bool>*>(flag) = true;
                reinterpret_cast<LockProc>(ExportByOrdinal(k, 98))(l);
                return 0;
            },
            &entered, 0, nullptr);
        // Both conditions count: the thread is still running after 300 ms, and it has not set the
        // flag that follows a successful enter.
        bool waited = WaitForSingleObject(attempt, 300) == WAIT_TIMEOUT && !entered;
        // The thread is still blocked in the lock and refers to `entered` on this stack, so the
        // process ends here without returning from the lambda. The exit code carries the result,
        // with 0 for a proper wait.
        _exit(waited ? 0 : 1);
        return 0;
    });
    EXPECT_EQ(otherProcess, 0) << "the lock is held machine-wide";
    // The lock counts its entries, so two leaves are needed to match the two enters before another
    // process can have it.
    leave(lock);
    leave(lock);
    // This child enters on its own first thread, since the lock is now expected to be free, and
    // its 0 shows that it got through both calls.
    EXPECT_EQ(RunChild([] {
                  HMODULE k = GetModuleHandleA("KERNEL32");
                  void* l = reinterpret_cast<LockAddressProc>(ExportByOrdinal(k, 93))();
                  reinterpret_cast<LockProc>(ExportByOrdinal(k, 97))(l);
                  reinterpret_cast<LockProc>(ExportByOrdinal(k, 98))(l);
                  return 0;
              }),
              0)
        << "once left, another program takes it";
}

}  // namespace
