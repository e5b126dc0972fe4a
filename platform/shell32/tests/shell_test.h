// A machine for the shell tests, with the helpers that turn the shell's item lists and
// names into strings.
#pragma once
#include <string>
#include <vector>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace w95::shell {

inline constexpr const char* kPrograms = "C:\\WINDOWS\\Start Menu\\Programs";

class ShellTest : public TestMachine {
protected:
    void SetUp() override;
    void TearDown() override;

    // The desktop folder and the absolute list of Programs, released after the test.
    IShellFolder* Desktop() const { return m_desktop; }
    LPITEMIDLIST ProgramsList() const { return m_programs; }
    // Programs bound from the desktop; the caller releases it.
    IShellFolder* BindPrograms() const;
    static IMalloc* Allocator();

    // The name a folder gives an item list with `flags`, or "<failed>".
    static std::string NameOf(IShellFolder* folder, LPCITEMIDLIST pidl, DWORD flags);
    // The names (SHGDN_NORMAL) of what EnumObjects lists with `flags`, freeing each list.
    static std::vector<std::string> Listing(IShellFolder* folder, DWORD flags);
    // One list per name, as a caller could build it (freed with the allocator).
    static LPITEMIDLIST ListOf(const std::vector<std::string>& names);

private:
    IShellFolder* m_desktop = nullptr;
    LPITEMIDLIST m_programs = nullptr;
};

}  // namespace w95::shell
