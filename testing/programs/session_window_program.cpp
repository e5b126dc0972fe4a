// ENDSESS.EXE, a program for the session's tests: a hidden top-level window that logs
// the end-session messages it gets and answers them as told:
//   ENDSESS.EXE LOGFILE NAME [refuse] [exitwindows=FLAGS] [atexit COMMANDLINE]
// NAME is the window's title and begins each line: "NAME ready", "NAME query
// lParam=0x...", "NAME end wParam=1 lParam=0x...", "NAME exitwindows=1 error=0",
// "NAME atexit=33", "NAME exit". With "refuse" it answers WM_QUERYENDSESSION with 0;
// with exitwindows it calls ExitWindowsEx(FLAGS) once its window exists; with atexit
// it starts COMMANDLINE (the rest of its command line) with WinExec as it ends. It
// ends after WM_ENDSESSION(TRUE) or at the latest after a minute.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <win32/win32.h>

namespace {

constexpr UINT kLongestLifeMs = 60000;
constexpr UINT_PTR kLifeTimer = 1;

std::string g_logFile;
std::string g_name;
bool g_refuse = false;

void Log(const std::string& text) {
    HANDLE handle = CreateFileA(g_logFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    SetFilePointer(handle, 0, nullptr, FILE_END);
    std::string line = g_name + " " + text + "\n";
    DWORD written = 0;
    WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(handle);
}

std::string Hex(LPARAM value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(static_cast<DWORD>(value)));
    return text;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION: Log("query lParam=" + Hex(lParam)); return g_refuse ? 0 : 1;
    case WM_ENDSESSION:
        Log("end wParam=" + std::to_string(wParam) + " lParam=" + Hex(lParam));
        if (wParam) PostQuitMessage(0);
        return 0;
    case WM_TIMER: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
    std::string exitWindowsFlags;
    std::string atExit;
    std::string rest = lpCmdLine;
    for (int index = 0; !rest.empty(); ++index) {
        size_t end = rest.find(' ');
        std::string word = rest.substr(0, end);
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
        if (index == 0)
            g_logFile = word;
        else if (index == 1)
            g_name = word;
        else if (word == "refuse")
            g_refuse = true;
        else if (word.rfind("exitwindows=", 0) == 0)
            exitWindowsFlags = word.substr(12);
        else if (word == "atexit") {
            atExit = rest;
            rest.clear();
        }
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = hInstance;
    windowClass.lpszClassName = "ENDSESSTEST";
    RegisterClassA(&windowClass);
    HWND hwnd = CreateWindowA("ENDSESSTEST", g_name.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
    if (!hwnd) return 1;
    SetTimer(hwnd, kLifeTimer, kLongestLifeMs, nullptr);
    Log("ready");
    if (!exitWindowsFlags.empty()) {
        BOOL answer = ExitWindowsEx(static_cast<UINT>(std::strtoul(exitWindowsFlags.c_str(), nullptr, 0)), 0);
        Log("exitwindows=" + std::to_string(answer) + " error=" + std::to_string(answer ? 0 : GetLastError()));
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (!atExit.empty()) Log("atexit=" + std::to_string(WinExec(atExit.c_str(), SW_SHOWNORMAL)));
    Log("exit");
    return 0;
}
