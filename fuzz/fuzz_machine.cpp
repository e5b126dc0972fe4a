/*
 * Gives the process one throwaway machine and puts bytes into its files. MachineRoot builds it on
 * the first call and answers the same folder afterwards. A Windows path goes through
 * PlaceInMachine, which has the machine normalize it, makes its folders and resolves it to a host
 * path, while WriteRootFile joins its path to the root directly. A machine that cannot be made or
 * a file that cannot be opened for writing aborts the run.
 */
#include "fuzz/fuzz_machine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <win32/win32.h>

#include "kernel32/machine/machine.h"
#include "tools/w95/machine_builder.h"

namespace fs = std::filesystem;

namespace w95::fuzz {
namespace {

void WriteHostFile(const fs::path& path, const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Truncation keeps the tail of a longer earlier input out of the file; a folder that could not
    // be made shows here as a failed stream.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::string MakeMachine() {
    setenv("TZ", "UTC", 1);
    tzset();
    std::string pattern = (fs::temp_directory_path() / "w95-fuzz-XXXXXX").string();
    std::string error;
    // mkdtemp replaces the X's in place, so pattern is the real folder name from here on.
    if (!mkdtemp(pattern.data()) || !CreateMachine(pattern, MachineOptions{}, error)) {
        std::fprintf(stderr, "cannot make the fuzzing machine: %s\n", error.c_str());
        std::abort();
    }
    setenv("W95_MACHINE", pattern.c_str(), 1);
    return pattern;
}

}  // namespace

const std::string& MachineRoot() {
    static const std::string root = MakeMachine();
    // Registered once root is built, so the handler runs before root is destroyed and can still
    // read it.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(root, ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return root;
}

namespace {

// The host path of a Windows path of the machine, its folders made.
std::string PlaceInMachine(const char* windowsPath) {
    auto machine = Machine::Open(MachineRoot(), nullptr);
    std::string full;
    ResolvedPath resolved;
    DWORD error = 0;
    if (!machine || !machine->Normalize(windowsPath, "C:\\", full, error)) {
        std::fprintf(stderr, "not a path of the machine: %s\n", windowsPath);
        std::abort();
    }
    // The search starts behind the drive's backslash: C:\WINDOWS\FUZZ.INI makes only C:\WINDOWS.
    for (size_t slash = full.find('\\', 3); slash != std::string::npos; slash = full.find('\\', slash + 1))
        CreateDirectoryA(full.substr(0, slash).c_str(), nullptr);
    if (!machine->Resolve(full, resolved, error)) {
        std::fprintf(stderr, "cannot place %s in the machine\n", windowsPath);
        std::abort();
    }
    return resolved.hostPath;
}

}  // namespace

const char* WriteMachineFile(const char* windowsPath, const uint8_t* data, size_t size) {
    std::string hostPath = PlaceInMachine(windowsPath);
    // Flushed before the write, since text written out later would replace the new bytes.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, windowsPath);
    WriteHostFile(hostPath, data, size);
    return windowsPath;
}

std::string ReadMachineFile(const char* windowsPath) {
    std::ifstream in(PlaceInMachine(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteRootFile(const std::string& relativePath, const uint8_t* data, size_t size) {
    WriteHostFile(fs::path(MachineRoot()) / relativePath, data, size);
}

}  // namespace w95::fuzz
