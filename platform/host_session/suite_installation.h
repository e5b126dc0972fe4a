// Installing the built suite into a machine, as the suite's installer did: the program
// directory C:\Program Files\Mendwell, the personality's DLLs in C:\WINDOWS\SYSTEM, and
// the start-up entries of the first-run program and the monitor.
#pragma once
#include <ostream>
#include <string>

#include "kernel32/machine/machine.h"

namespace w95::session {

struct InstallSources {
    std::string suiteDir;   // host folder of the built suite (build/suite)
    std::string systemDir;  // host folder of the personality's DLLs (build/system)
};

inline constexpr const char* kProgramDirectory = "C:\\Program Files\\Mendwell";
inline constexpr const char* kFirstRunValue = "Mendwell97Timeloom";
inline constexpr const char* kMonitorValue = "Qvanem32";

// Copies (over what is there) and registers; what it did goes to `out`. The calling
// process must run inside `machine` (W95_MACHINE), as the registry is written through
// the API.
bool InstallSuite(const Machine& machine, const InstallSources& sources, std::ostream& out, std::string& error);

}  // namespace w95::session
