/*
 * Asks the top-level windows whether the session may end, tells them the verdict and then ends the
 * processes. EndSession takes one list of windows at the start and works through it in order; the
 * first "no" cancels the end before any process is touched. The flags choose the wording, the
 * log-off marker in the messages and whether windows are asked at all.
 */
#include "host_session/session_end.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <vector>

#include <win32/session.h>
#include <win32/user.h>
#include "host_session/process_termination.h"

namespace w95::session {
namespace {

// Windows gives a program this long to answer before it counts as not responding; a
// program that does not answer does not hold up the end.
constexpr UINT kAnswerTimeoutMs = 30000;

// EWX_LOGOFF is 0 and cannot be tested as a bit, so a log-off is the absence of the others;
// EWX_FORCE alone is still a log-off.
bool IsLogoff(UINT flags) {
    return (flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) == 0;
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string ProgramOfProcess(DWORD pid) {
    char host[PATH_MAX];
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink adds no NUL, so one byte is kept free for it. A program without a Windows path is
    // named by its host path, and one whose link cannot be read by "".
    ssize_t length = readlink(link.c_str(), host, sizeof host - 1);
    if (length <= 0) return "";
    host[length] = '\0';
    auto machine = Machine::Current();
    return machine ? machine->WindowsPathOf(host).value_or(host) : host;
}

std::string DescribeWindow(HWND hwnd) {
    char title[256] = {};
    char className[256] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    GetClassNameA(hwnd, className, sizeof className);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char text[768];
    std::snprintf(text, sizeof text, "window 0x%lx \"%s\" (class \"%s\") of %s (pid %lu)",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)), title, className,
                  ProgramOfProcess(pid).c_str(), static_cast<unsigned long>(pid));
    return text;
}

// Each window is given limited time and the result is ignored, since the verdict already stands.
void TellVerdict(const std::vector<HWND>& windows, bool ending, LPARAM lParam) {
    for (HWND hwnd : windows) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(hwnd, WM_ENDSESSION, ending ? TRUE : FALSE, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                            &ignored);
    }
}

}  // namespace

bool IsRestart(UINT flags) {
    return (flags & EWX_REBOOT) != 0;
}

std::string DescribeEnd(UINT flags) {
    if (IsRestart(flags)) return "restart";
    return IsLogoff(flags) ? "log-off" : "shutdown";
}

EndOutcome EndSession(const Machine& machine, UINT flags, LeaderLog& log) {
    LPARAM lParam = IsLogoff(flags) ? static_cast<LPARAM>(ENDSESSION_LOGOFF) : 0;
    std::vector<HWND> windows = TopLevelWindows();
    std::vector<HWND> agreed;
    // A forced end skips the question, but every window still hears WM_ENDSESSION.
    if (flags & EWX_FORCE) {
        agreed = windows;
    } else {
        for (HWND hwnd : windows) {
            DWORD_PTR answer = TRUE;
            if (!SendMessageTimeoutA(hwnd, WM_QUERYENDSESSION, 0, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                                     &answer)) {
                // A window that gave no answer does not join `agreed`, so it is sent no verdict
                // either.
                log.Warning(DescribeWindow(hwnd) + " did not answer; the " + DescribeEnd(flags) + " goes on");
                continue;
            }
            if (answer == 0) {
                // Those that agreed hear that the session goes on.
                TellVerdict(agreed, false, lParam);
                // If A agrees and B refuses, A is told that the session goes on, while a later C
                // was never asked and hears nothing.
                return {false, DescribeWindow(hwnd) + " answered no"};
            }
            agreed.push_back(hwnd);
        }
    }
    TellVerdict(agreed, true, lParam);
    // Processes are ended only after the windows were told, so that programs can still save on
    // WM_ENDSESSION.
    EndSessionProcesses(machine, log);
    return {true, ""};
}

}  // namespace w95::session
