// WNDTEST.EXE, a program for the window manager's tests: a hidden top-level window that
// other processes find and talk to.
//   WNDTEST.EXE CLASS TITLE
// The window carries the properties "Answer" (42) and "ProcessId" (its process). It
// answers WM_USER+1 with wParam + lParam, and WM_USER+2 by sending WM_USER+10 to the
// window whose handle is in wParam and answering that window's answer + 1. The program
// ends with exit code 3 when its window is destroyed (WM_CLOSE does that), or after a
// minute at the latest.
#include <string>

#include <win32/win32.h>

namespace {

constexpr UINT kAdd = WM_USER + 1;
constexpr UINT kAskBack = WM_USER + 2;
constexpr UINT kAsked = WM_USER + 10;
constexpr UINT kLongestLifeMs = 60000;
constexpr UINT_PTR kLifeTimer = 1;
constexpr int kExitCode = 3;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kAdd: return static_cast<LRESULT>(wParam) + lParam;
    case kAskBack: return SendMessageA(reinterpret_cast<HWND>(wParam), kAsked, 0, 0) + 1;
    case WM_TIMER: DestroyWindow(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(kExitCode); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The first argument, and the rest of the line after it.
void SplitArguments(const std::string& line, std::string& first, std::string& rest) {
    size_t blank = line.find(' ');
    first = line.substr(0, blank);
    rest = blank == std::string::npos ? "" : line.substr(blank + 1);
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
    std::string className, title;
    SplitArguments(lpCmdLine, className, title);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = hInstance;
    windowClass.lpszClassName = className.c_str();
    if (className.empty() || !RegisterClassA(&windowClass)) return 1;
    HWND hwnd = CreateWindowExA(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
    if (!hwnd) return 2;
    SetPropA(hwnd, "Answer", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(42)));
    SetPropA(hwnd, "ProcessId", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(GetCurrentProcessId())));
    SetTimer(hwnd, kLifeTimer, kLongestLifeMs, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
