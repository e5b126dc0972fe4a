/*
 * Holds the desktop folder and the Programs list for the length of each test, and converts between
 * item lists and strings. ListOf builds a list from names; Listing goes the other way, passing
 * each enumerated item to NameOf. Lists come from the shell allocator and go back to it, whoever
 * made them.
 */
#include "shell_test.h"

#include <cstring>

namespace w95::shell {

void ShellTest::SetUp() {
    TestMachine::SetUp();
    ASSERT_EQ(SHGetDesktopFolder(&m_desktop), S_OK);
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &m_programs), S_OK);
}

void ShellTest::TearDown() {
    if (m_programs) Allocator()->Free(m_programs);
    if (m_desktop) {
        // Zero here means the test released every reference it took on the desktop.
        EXPECT_EQ(m_desktop->Release(), 0u);
    }
    TestMachine::TearDown();
}

IShellFolder* ShellTest::BindPrograms() const {
    void* folder = nullptr;
    EXPECT_EQ(m_desktop->BindToObject(m_programs, nullptr, IID_IShellFolder, &folder), S_OK);
    return static_cast<IShellFolder*>(folder);
}

IMalloc* ShellTest::Allocator() {
    IMalloc* allocator = nullptr;
    SHGetMalloc(&allocator);
    allocator->Release();  // the shell keeps it for the life of the process
    return allocator;
}

std::string ShellTest::NameOf(IShellFolder* folder, LPCITEMIDLIST pidl, DWORD flags) {
    STRRET name;
    // Only the STRRET_CSTR form is read, so a name returned in another form counts as a failure
    // too.
    if (folder->GetDisplayNameOf(pidl, flags, &name) != S_OK || name.uType != STRRET_CSTR) return "<failed>";
    return name.cStr;
}

std::vector<std::string> ShellTest::Listing(IShellFolder* folder, DWORD flags) {
    IEnumIDList* items = nullptr;
    if (folder->EnumObjects(nullptr, flags, &items) != S_OK) return {"<failed>"};
    std::vector<std::string> names;
    LPITEMIDLIST item = nullptr;
    while (items->Next(1, &item, nullptr) == S_OK) {
        names.push_back(NameOf(folder, item, SHGDN_NORMAL));
        Allocator()->Free(item);
    }
    EXPECT_EQ(items->Release(), 0u);
    return names;
}

// Each item is a two-byte size, which counts itself, then the name with its terminating zero.
// "Beta" takes 2 + 4 + 1 = 7 bytes, and the closing zero size makes the list 9 bytes long. No
// names give just that zero size.
LPITEMIDLIST ShellTest::ListOf(const std::vector<std::string>& names) {
    size_t size = 2;
    for (const std::string& name : names) size += 2 + name.size() + 1;
    auto* list = static_cast<BYTE*>(Allocator()->Alloc(size));
    BYTE* at = list;
    for (const std::string& name : names) {
        USHORT cb = static_cast<USHORT>(2 + name.size() + 1);
        std::memcpy(at, &cb, 2);
        std::memcpy(at + 2, name.c_str(), name.size() + 1);
        at += cb;
    }
    std::memset(at, 0, 2);
    return reinterpret_cast<LPITEMIDLIST>(list);
}

}  // namespace w95::shell
