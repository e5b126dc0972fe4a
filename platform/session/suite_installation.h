// Installing the built suite into a machine, as the suite's installer did: the program
// directory C:\Program Files\Mendwell, the personality's DLLs in C:\WINDOWS\SYSTEM, and
// the start-up entries of the first-run program and the monitor.
#pragma once
#include <ostream>
#include <string>

#include "kernel/machine.h"

namespace w95::session {

struct InstallSources {
    std::string suiteDir;   // host folder of the built suite (build/suite)
    std::string systemDir;  // host folder of the personality's DLLs (build/system)
};

inline constexpr const char* kProgramDirectory = "C:\\Program Files\\Mendwell";
inline constexpr const char* kFirstRunValue = "Mendwell97Timeloom";
inline constexpr const char* kMonitorValue = "Qvanem32";
inline constexpr const char* kSnapshotProgram = "TIMELOOM.EXE";

// Copies (over what is there) and registers; what it did goes to `out`. The calling
// process must run inside `machine` (W95_MACHINE), as the registry is written through
// the API.
bool InstallSuite(const Machine& machine, const InstallSources& sources, std::ostream& out, std::string& error);

// How to restore the registry from the suite's snapshots, when the machine has the
// suite's snapshot program; "" when it has not.
std::string SuiteRegistryRestoreHint(const Machine& machine);

}  // namespace w95::session
