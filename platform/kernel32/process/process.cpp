// The process: its id, command line and environment.
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <win32/kernel.h>
#include "host/whole_file.h"
#include "kernel32/machine/paths.h"
#include "kernel32/text/text.h"

namespace {

// An empty argument is quoted too, since it would otherwise leave nothing but a blank in the line.
std::string Quoted(const std::string& argument) {
    return argument.find_first_of(" \t") == std::string::npos && !argument.empty() ? argument : "\"" + argument + "\"";
}

// The Windows command line: the program's Windows path, then its arguments, each quoted
// when it holds blanks.
std::string BuildCommandLine() {
    // Without /proc the line holds the program alone.
    std::string raw;
    int error = 0;
    if (!w95::host::ReadWholeFile("/proc/self/cmdline", raw, error)) raw.clear();
    std::vector<std::string> arguments;
    // Each argument in the file ends with a NUL, so two in a row mean an empty argument:
    // "a\0\0b\0" gives "a", "" and "b". The last NUL adds no further entry, because start then
    // equals the size.
    for (size_t start = 0; start < raw.size();) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        arguments.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    char program[MAX_PATH] = {};
    std::string line = GetModuleFileNameA(nullptr, program, sizeof program) ? program
                       : arguments.empty()                                  ? ""
                                                                            : arguments[0];
    line = Quoted(line);
    // Starts at 1 because the program, already in the line, takes the place of argument 0.
    for (size_t i = 1; i < arguments.size(); ++i) line += " " + Quoted(arguments[i]);
    return line;
}

}  // namespace

// A fixed pseudo handle, not an entry made by AddHandle; GetExitCodeProcess compares against it
// before it looks up a handle.
extern "C" HANDLE WINAPI GetCurrentProcess(void) {
    return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
}

extern "C" DWORD WINAPI GetCurrentProcessId(void) {
    return static_cast<DWORD>(getpid());
}

// Built once, even when threads race for it. Callers all get a pointer into the same static
// string, so a change made through it is seen by later callers.
extern "C" LPSTR WINAPI GetCommandLineA(void) {
    static std::once_flag once;
    static std::string line;
    std::call_once(once, [] { line = BuildCommandLine(); });
    return line.data();
}

extern "C" DWORD WINAPI GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
    const char* value = lpName ? std::getenv(lpName) : nullptr;
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    std::string text = value;
    // The size returned here counts the terminator, the one after copying does not: for "abc",
    // nSize 3 returns 4 and nSize 4 copies and returns 3.
    if (!lpBuffer || nSize <= text.size()) return static_cast<DWORD>(text.size() + 1);
    w95::CopyToBuffer(text, lpBuffer, nSize);
    return static_cast<DWORD>(text.size());
}

extern "C" void WINAPI ExitProcess(UINT uExitCode) {
    std::exit(static_cast<int>(uExitCode));
}
