// machine.ini: any file makes a machine or none, and the calls that start from it (the
// Windows and system folders, the drives, a path in the Windows folder) answer within
// their buffers.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "kernel32/machine/machine.h"

namespace {

// Each input is a machine of its own: W95_MACHINE changes its spelling every time, so
// that the personality reads machine.ini again.
void VisitMachineAgain() {
    static bool spelledWithSlash = false;
    spelledWithSlash = !spelledWithSlash;
    std::string root = w95::fuzz::MachineRoot() + (spelledWithSlash ? "/" : "");
    setenv("W95_MACHINE", root.c_str(), 1);
}

// An answer that fits is the length of the text in the buffer.
void CheckAnswer(UINT length, const std::vector<char>& buffer) {
    if (length < buffer.size()) FUZZ_CHECK(std::strlen(buffer.data()) == length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    w95::fuzz::WriteRootFile("machine.ini", data, size);
    VisitMachineAgain();
    auto machine = w95::Machine::Current();
    if (!machine) return 0;

    std::vector<char> buffer(MAX_PATH);
    CheckAnswer(GetWindowsDirectoryA(buffer.data(), MAX_PATH), buffer);
    CheckAnswer(GetSystemDirectoryA(buffer.data(), MAX_PATH), buffer);
    GetLogicalDrives();
    for (const auto& drive : machine->Drives()) {
        char root[] = {drive.letter, ':', '\\', '\0'};
        GetDriveTypeA(root);
    }
    GetFileAttributesA("WIN.INI");
    GetFullPathNameA("WIN.INI", MAX_PATH, buffer.data(), nullptr);
    GetProfileIntA("windows", "fuzz", 0);
    return 0;
}
