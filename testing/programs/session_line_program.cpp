// LINEPROG.EXE, a program for the session's tests: appends one line telling how it was
// started (its arguments, current directory and program file) to a log file, then does
// what the rest of its command line asks:
//   LINEPROG.EXE LOGFILE [WORDS...]            end with 0
//   LINEPROG.EXE LOGFILE exit N                end with N
//   LINEPROG.EXE LOGFILE stay                  stay until ended (at most a minute)
//   LINEPROG.EXE LOGFILE winexec COMMANDLINE   start COMMANDLINE with WinExec, log its answer
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <win32/win32.h>

namespace {

constexpr DWORD kLongestStayMs = 60000;

void AppendLine(const std::string& file, const std::string& line) {
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    SetFilePointer(handle, 0, nullptr, FILE_END);
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(handle);
}

// Splits "WORD REST": the first blank-separated word and what follows the blanks.
std::string TakeWord(std::string& text) {
    size_t end = text.find(' ');
    std::string word = text.substr(0, end);
    size_t rest = end == std::string::npos ? std::string::npos : text.find_first_not_of(' ', end);
    text = rest == std::string::npos ? "" : text.substr(rest);
    return word;
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    std::string rest = lpCmdLine;
    std::string logFile = TakeWord(rest);
    char currentDir[MAX_PATH] = {};
    char program[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof currentDir, currentDir);
    GetModuleFileNameA(nullptr, program, sizeof program);
    AppendLine(logFile, "args=" + rest + " cwd=" + currentDir + " program=" + program);

    std::string action = TakeWord(rest);
    if (action == "exit") return std::atoi(rest.c_str());
    if (action == "stay") Sleep(kLongestStayMs);
    if (action == "winexec") AppendLine(logFile, "winexec=" + std::to_string(WinExec(rest.c_str(), SW_SHOWNORMAL)));
    return 0;
}
