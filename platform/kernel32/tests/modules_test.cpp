/*
 * Loads a small DLL through the Win32 API and checks loading by path and by bare name, export
 * lookup, string resources and reference counts. The fixture copies the DLL to the machine's C:
 * drive before each test, so a test needs just a Windows path to reach it. Loads of one module
 * share one handle and add to its count, so a test pairs its loads with FreeLibrary.
 */
#include <filesystem>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

class ModulesTest : public w95::TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        std::filesystem::create_directories(HostPath("C:\\TEST"));
        // copy_file fails when its target exists, so this relies on a drive that does not hold the
        // DLL yet.
        std::filesystem::copy_file(TEST_MODULE_PATH, HostPath("C:\\TEST") + "/TESTMOD.DLL");
    }
};

using IntProc = int(WINAPI*)();
using AddProc = int(WINAPI*)(int, int);

TEST_F(ModulesTest, ALibraryLoadsByWindowsPathAndAttachesOnce) {
    HMODULE module = LoadLibraryA("C:\\test\\testmod.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    auto attachCount = reinterpret_cast<IntProc>(GetProcAddress(module, MAKEINTRESOURCEA(7)));
    ASSERT_NE(attachCount, nullptr);
    EXPECT_EQ(attachCount(), 1);
    EXPECT_EQ(LoadLibraryA("C:\\TEST\\TESTMOD.DLL"), module);
    EXPECT_EQ(attachCount(), 1) << "a second load does not attach again";

    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(module, path, sizeof path), 0u);
    EXPECT_STREQ(path, "C:\\TEST\\TESTMOD.DLL");
    // Eight bytes hold the seven characters of C:\TEST and the NUL; the cut result is still
    // terminated, and 7 counts the characters without it.
    char tiny[8];
    EXPECT_EQ(GetModuleFileNameA(module, tiny, sizeof tiny), 7u);
    EXPECT_STREQ(tiny, "C:\\TEST");
    EXPECT_EQ(GetModuleHandleA("TESTMOD"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_TRUE(FreeLibrary(module));
    // Two loads were counted and two calls gave them back, so the third has nothing to release.
    // GetModuleHandleA above added no count.
    EXPECT_FALSE(FreeLibrary(module));
}

TEST_F(ModulesTest, ExportsAreFoundByNameAndByOrdinal) {
    HMODULE module = LoadLibraryA("C:\\TEST\\TESTMOD.DLL");
    ASSERT_NE(module, nullptr);
    auto byName = reinterpret_cast<AddProc>(GetProcAddress(module, "TestAdd"));
    auto byOrdinal = reinterpret_cast<AddProc>(GetProcAddress(module, MAKEINTRESOURCEA(2)));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byOrdinal);
    EXPECT_EQ(byName(2, 3), 5);
    EXPECT_EQ(GetProcAddress(module, "TestAttachCount"), nullptr) << "an export by ordinal only has no name";
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(99)), nullptr);
    EXPECT_EQ(GetProcAddress(module, "GetLastError"), nullptr) << "a dependency's symbol is not this module's export";
    FreeLibrary(module);
}

TEST_F(ModulesTest, StringResourcesLoadByRow) {
    HMODULE module = LoadLibraryA("C:\\TEST\\TESTMOD.DLL");
    char text[64];
    // String IDs are stored in rows of 16: ID 22 is entry 6 of the second row, while IDs 1 and 3
    // are in the first.
    EXPECT_EQ(LoadStringA(module, 22, text, sizeof text), 14);
    EXPECT_STREQ(text, "Row twenty-two");
    // A size of 6 leaves room for five characters and the NUL.
    EXPECT_EQ(LoadStringA(module, 1, text, 6), 5);
    EXPECT_STREQ(text, "First");
    // ID 3 has no text: the result is 0 and the buffer is emptied, so "First" must not remain.
    EXPECT_EQ(LoadStringA(module, 3, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    FreeLibrary(module);
}

TEST_F(ModulesTest, BareNamesSearchTheCurrentDirectoryAndSystem) {
    EXPECT_EQ(LoadLibraryA("TESTMOD.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\TEST"));
    // With no extension given, .DLL is added before the search.
    HMODULE module = LoadLibraryA("testmod");
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
    EXPECT_NE(GetModuleHandleA("KERNEL32.DLL"), nullptr);
    EXPECT_NE(GetProcAddress(GetModuleHandleA("KERNEL32"), "CreateFileA"), nullptr);
}

}  // namespace
