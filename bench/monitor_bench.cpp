// What the monitor costs the programs whose registry changes it logs, as plain timed
// commands (each run is one process, timed against the other):
//   monitor_bench prepare ROOT              a machine with the suite installed and its
//                                           data directory made by the first-run program
//   W95_MACHINE=ROOT monitor_bench alone    10,000 value sets with no monitor
//   W95_MACHINE=ROOT monitor_bench watched [N]
//                                           the monitor started, N sets (10,000), then
//                                           a wait until all of them are logged and the
//                                           monitor is closed again
//   W95_MACHINE=ROOT monitor_bench log N    the monitor's log alone: N records like those
//                                           of "watched" written through its writer in
//                                           this process, timed against the yardstick
// All print what they measured inside: the time per registry call, and for "watched"
// how long the monitor took to log the last record, its records per second, how long
// it took to close, and the yardstick: the log's records appended to a file of their
// own, one write each, as records per second and the monitor's time over it. Run
// "watched" at 1000, 10000 and 100000 to see whether a record costs more in a longer log.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "change_log.h"
#include "testing/host_command.h"
#include "testing/suite_machine.h"
#include "testing/test_machine.h"
#include "testing/wait_for.h"
#include "tools/w95/machine_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultValueSets = 10000;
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

// Values of one key, each set once: every set is a new value to the log.
bool SetValues(int valueSets, double& seconds) {
    HKEY hKey = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, kKey, &hKey) != ERROR_SUCCESS) return false;
    auto start = Clock::now();
    for (int i = 0; i < valueSets; ++i) {
        char name[32];
        char data[64];
        std::snprintf(name, sizeof name, "Value%06d", i);
        std::snprintf(data, sizeof data, "C:\\PROGRA~1\\VENDOR\\FILE%06d.DAT", i);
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

void PrintCalls(const char* mode, int valueSets, double seconds) {
    std::printf("%s: %d value sets in %.3f s, %.1f us per call\n", mode, valueSets, seconds, seconds * 1e6 / valueSets);
}

int Alone() {
    double seconds = 0;
    if (!SetValues(kDefaultValueSets, seconds)) return 1;
    PrintCalls("alone", kDefaultValueSets, seconds);
    return 0;
}

HWND MonitorWindow() {
    return FindWindowA("QVANEMON", "QVANEMON");
}

// The key's creation and every set. The monitor writes the header with every record.
bool AllLogged(int valueSets) {
    return GetPrivateProfileIntA("RM", "LogCount", 0, kLog) >= static_cast<UINT>(valueSets + 1);
}

// The log's records, each from its header line to the next one.
std::vector<std::string> LogRecords(const std::string& hostLog) {
    std::ifstream in(hostLog, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    std::vector<std::string> records;
    for (size_t at = 0; at < text.size();) {
        size_t next = text.find("\r\n[", at);
        next = next == std::string::npos ? text.size() : next + 2;
        records.push_back(text.substr(at, next - at));
        at = next;
    }
    return records;
}

// The yardstick: the same records appended to a new file, one write each.
double AppendSeconds(const std::vector<std::string>& records, const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (fd < 0) return 0;
    auto start = Clock::now();
    for (const std::string& record : records)
        if (write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) break;
    double seconds = Seconds(start);
    close(fd);
    unlink(path.c_str());
    return seconds;
}

void PrintYardstick(const std::string& root, double loggedSeconds) {
    std::vector<std::string> records = LogRecords(root + "/C/WINDOWS/VADIDI.INI");
    double appendSeconds = AppendSeconds(records, root + "/appended.ini");
    if (appendSeconds > 0)
        std::printf("yardstick: %zu records appended in %.3f s, %.0f records per second; the monitor took %.1fx\n",
                    records.size(), appendSeconds, records.size() / appendSeconds, loggedSeconds / appendSeconds);
}

int LogAlone(const std::string& root, int records) {
    DeleteFileA(kLog);
    CChangeLog log;
    log.ReadCounters();
    auto start = Clock::now();
    for (int i = 0; i < records; ++i) {
        char name[32];
        char data[64];
        std::snprintf(name, sizeof name, "Value%06d", i);
        int cbData = std::snprintf(data, sizeof data, "C:\\PROGRA~1\\VENDOR\\FILE%06d.DAT", i) + 1;
        log.LogCreateValue("HKEY_LOCAL_MACHINE\\Software\\Bench\\Settings", name,
                           REG_VALUE_DATA{REG_SZ, static_cast<DWORD>(cbData), reinterpret_cast<const BYTE*>(data)});
    }
    double loggedSeconds = Seconds(start);
    start = Clock::now();
    log.WriteCounters();
    log.WriteCompanyMark();
    double closeSeconds = Seconds(start);
    std::printf("log: %d records in %.3f s, %.0f records per second; closed in %.4f s\n", records, loggedSeconds,
                records / loggedSeconds, closeSeconds);
    PrintYardstick(root, loggedSeconds);
    return 0;
}

int Watched(const std::string& root, int valueSets) {
    DeleteFileA(kLog);
    pid_t monitor = w95::StartW95({"run", root, std::string(kProgramDir) + "QVANEM32.EXE"});
    if (monitor <= 0 || !w95::WaitFor([] { return MonitorWindow() != nullptr; }, kMonitorWaitMs)) {
        std::fprintf(stderr, "watched: the monitor did not start\n");
        return 1;
    }
    auto start = Clock::now();
    double callSeconds = 0;
    bool ok = SetValues(valueSets, callSeconds) &&
              w95::WaitFor([valueSets] { return AllLogged(valueSets); }, kMonitorWaitMs * 10);
    double loggedSeconds = Seconds(start);
    start = Clock::now();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(MonitorWindow(), WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kMonitorWaitMs, &ignored);
    int status = 0;
    waitpid(monitor, &status, 0);
    double closeSeconds = Seconds(start);
    if (!ok) {
        std::fprintf(stderr, "watched: %u of %d sets logged\n", GetPrivateProfileIntA("RM", "LogCount", 0, kLog),
                     valueSets);
        return 1;
    }
    PrintCalls("watched", valueSets, callSeconds);
    std::printf("watched: the last of %d records logged %.3f s after the first set, %.0f records per second\n",
                valueSets, loggedSeconds, valueSets / loggedSeconds);
    std::printf("watched: the monitor closed in %.3f s\n", closeSeconds);
    PrintYardstick(root, loggedSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    const char* root = std::getenv("W95_MACHINE");
    if (mode == "prepare" && argc == 3) return Prepare(argv[2]);
    if (mode == "alone" && argc == 2 && root) return Alone();
    if (mode == "watched" && (argc == 2 || argc == 3) && root)
        return Watched(root, argc == 3 ? std::atoi(argv[2]) : kDefaultValueSets);
    if (mode == "log" && argc == 3 && root) return LogAlone(root, std::atoi(argv[2]));
    std::fprintf(stderr, "usage: monitor_bench prepare ROOT | alone | watched [N] | log N (with W95_MACHINE=ROOT)\n");
    return 2;
}
