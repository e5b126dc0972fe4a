// What the monitor costs the programs whose registry changes it logs, as plain timed
// commands (each run is one process, timed against the other):
//   monitor_bench prepare ROOT              a machine with the suite installed and its
//                                           data directory made by the first-run program
//   W95_MACHINE=ROOT monitor_bench alone    10,000 value sets with no monitor
//   W95_MACHINE=ROOT monitor_bench watched  the monitor started, the same 10,000 sets,
//                                           then a wait until all of them are logged
//                                           and the monitor is closed again
// Both print what they measured inside: the time per registry call, and for "watched"
// how long the monitor took to log the last record and its records per second.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <win32/win32.h>

#include "testing/host_command.h"
#include "testing/suite_machine.h"
#include "testing/test_machine.h"
#include "testing/wait_for.h"
#include "tools/w95/machine_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kValueSets = 10000;
constexpr const char* kProgramDir = "C:\\Program Files\\Mendwell\\";
constexpr const char* kLog = "C:\\WINDOWS\\VADIDI.INI";
constexpr const char* kKey = "Software\\Bench\\Settings";
constexpr int kMonitorWaitMs = 120000;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int Prepare(const std::string& root) {
    std::string error;
    if (!w95::CreateMachine(root, w95::BuiltPersonality(w95::TestMachine::BuildDir()), error)) {
        std::fprintf(stderr, "prepare: %s\n", error.c_str());
        return 1;
    }
    w95::HostCommandResult install = w95::RunW95({"install", root});
    w95::HostCommandResult firstRun = w95::RunW95({"run", root, std::string(kProgramDir) + "QVINIT32.EXE"});
    if (install.exitCode != 0 || firstRun.exitCode != 1) {
        std::fprintf(stderr, "prepare: %s%s%s%s\n", install.out.c_str(), install.err.c_str(), firstRun.out.c_str(),
                     firstRun.err.c_str());
        return 1;
    }
    return 0;
}

// 10,000 values of one key, each set once: every set is a new value to the log.
bool SetValues(double& seconds) {
    HKEY hKey = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, kKey, &hKey) != ERROR_SUCCESS) return false;
    auto start = Clock::now();
    for (int i = 0; i < kValueSets; ++i) {
        char name[32];
        char data[64];
        std::snprintf(name, sizeof name, "Value%05d", i);
        std::snprintf(data, sizeof data, "C:\\PROGRA~1\\VENDOR\\FILE%05d.DAT", i);
        if (RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                           static_cast<DWORD>(std::strlen(data) + 1)) != ERROR_SUCCESS)
            return false;
    }
    seconds = Seconds(start);
    RegCloseKey(hKey);
    // The next run sets them anew.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Bench");
    return true;
}

void PrintCalls(const char* mode, double seconds) {
    std::printf("%s: %d value sets in %.3f s, %.1f us per call\n", mode, kValueSets, seconds,
                seconds * 1e6 / kValueSets);
}

int Alone() {
    double seconds = 0;
    if (!SetValues(seconds)) return 1;
    PrintCalls("alone", seconds);
    return 0;
}

HWND MonitorWindow() {
    return FindWindowA("QVANEMON", "QVANEMON");
}

// The key's creation and every set. The monitor flushes the header with every record.
bool AllLogged() {
    return GetPrivateProfileIntA("RM", "LogCount", 0, kLog) >= static_cast<UINT>(kValueSets + 1);
}

int Watched(const std::string& root) {
    DeleteFileA(kLog);
    pid_t monitor = w95::StartW95({"run", root, std::string(kProgramDir) + "QVANEM32.EXE"});
    if (monitor <= 0 || !w95::WaitFor([] { return MonitorWindow() != nullptr; }, kMonitorWaitMs)) {
        std::fprintf(stderr, "watched: the monitor did not start\n");
        return 1;
    }
    auto start = Clock::now();
    double callSeconds = 0;
    bool ok = SetValues(callSeconds) && w95::WaitFor(AllLogged, kMonitorWaitMs);
    double loggedSeconds = Seconds(start);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(MonitorWindow(), WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kMonitorWaitMs, &ignored);
    int status = 0;
    waitpid(monitor, &status, 0);
    if (!ok) {
        std::fprintf(stderr, "watched: %u of %d sets logged\n", GetPrivateProfileIntA("RM", "LogCount", 0, kLog),
                     kValueSets);
        return 1;
    }
    PrintCalls("watched", callSeconds);
    std::printf("watched: the last of %d records logged %.3f s after the first set, %.0f records per second\n",
                kValueSets, loggedSeconds, kValueSets / loggedSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    const char* root = std::getenv("W95_MACHINE");
    if (mode == "prepare" && argc == 3) return Prepare(argv[2]);
    if (mode == "alone" && argc == 2 && root) return Alone();
    if (mode == "watched" && argc == 2 && root) return Watched(root);
    std::fprintf(stderr, "usage: monitor_bench prepare ROOT | alone | watched (with W95_MACHINE=ROOT)\n");
    return 2;
}
