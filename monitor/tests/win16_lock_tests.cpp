// Finding the Win16 lock's routines by ordinal in a module image's export table, as the
// monitor reads KERNEL32's image: signatures and the export count are checked.
#include <cstddef>
#include <cstring>

#include <win32/pe_image.h>
#include <win32/win32.h>

#include "testing/test_machine.h"
#include "win16_lock.h"

namespace {

// An image whose export table starts at ordinal 93 and has two entries: 93 is the code
// below, 94 has no address.
struct ImageWithExports {
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    IMAGE_EXPORT_DIRECTORY exports;
    DWORD functions[2];
    BYTE code[4];

    ImageWithExports() {
        std::memset(this, 0, sizeof *this);
        dos.e_magic = IMAGE_DOS_SIGNATURE;
        dos.e_lfanew = offsetof(ImageWithExports, nt);
        nt.Signature = IMAGE_NT_SIGNATURE;
        nt.OptionalHeader.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT] = {offsetof(ImageWithExports, exports),
                                                                         sizeof exports};
        exports.Base = 93;
        exports.NumberOfFunctions = 2;
        exports.AddressOfFunctions = offsetof(ImageWithExports, functions);
        functions[0] = offsetof(ImageWithExports, code);
    }
    HMODULE Handle() { return reinterpret_cast<HMODULE>(this); }
    FARPROC Code() { return reinterpret_cast<FARPROC>(code); }
};

TEST(FindExportByOrdinal, FindsAnOrdinalWithinTheExportCountOfASignedImage) {
    ImageWithExports image;
    EXPECT_EQ(FindExportByOrdinal(image.Handle(), 93), image.Code());
    EXPECT_EQ(FindExportByOrdinal(image.Handle(), 94), nullptr);  // listed without an address
    EXPECT_EQ(FindExportByOrdinal(image.Handle(), 95), nullptr);  // beyond the export count
    EXPECT_EQ(FindExportByOrdinal(image.Handle(), 92), nullptr);  // below the first ordinal
    EXPECT_EQ(FindExportByOrdinal(nullptr, 93), nullptr);
}

TEST(FindExportByOrdinal, RefusesAnImageWithoutItsSignaturesOrExportTable) {
    ImageWithExports noDosSignature;
    noDosSignature.dos.e_magic = 0x4D5A;  // "ZM"
    ImageWithExports noPeSignature;
    noPeSignature.nt.Signature = 0x00004550 ^ 0xFF;
    ImageWithExports noExportTable;
    noExportTable.nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT] = {0, 0};
    ImageWithExports noDirectories;
    noDirectories.nt.OptionalHeader.NumberOfRvaAndSizes = 0;
    for (ImageWithExports* image : {&noDosSignature, &noPeSignature, &noExportTable, &noDirectories})
        EXPECT_EQ(FindExportByOrdinal(image->Handle(), 93), nullptr);
}

class Win16LockTest : public w95::TestMachine {};

TEST_F(Win16LockTest, TheRunningKernel32CarriesTheLockAndItCanBeEnteredAndLeft) {
    HMODULE hKernel32 = GetModuleHandleA("KERNEL32.DLL");
    ASSERT_NE(hKernel32, nullptr);
    for (WORD ordinal : {KERNEL32_ORDINAL_WIN16_LOCK, KERNEL32_ORDINAL_ENTER_LOCK, KERNEL32_ORDINAL_LEAVE_LOCK})
        EXPECT_NE(FindExportByOrdinal(hKernel32, ordinal), nullptr) << ordinal;
    CWin16Lock lock;
    ASSERT_TRUE(lock.IsAvailable());
    lock.Enter();
    lock.Leave();
    // Left, it is free for another process of the machine.
    EXPECT_EQ(RunChild([] {
                  CWin16Lock other;
                  other.Enter();
                  other.Leave();
                  return 0;
              }),
              0);
}

}  // namespace
