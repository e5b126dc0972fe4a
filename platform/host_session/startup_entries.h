// What Windows runs when the session starts, in its order: the RunOnce values, the Run
// values, WIN.INI's load= and run= programs and the Startup folder.
#pragma once
#include <string>
#include <vector>

#include "kernel32/machine/machine.h"

namespace w95::session {

enum class StartupSource { RunOnce, Run, WinIniLoad, WinIniRun, StartupFolder };

struct StartupEntry {
    StartupSource source;
    std::string name;              // value name, WIN.INI key or file name
    std::string commandLine;       // a Windows command line; may be empty
    std::string workingDirectory;  // empty: the program's folder
};

inline constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// "RunOnce \"Setup\"", "WIN.INI run", "StartUp \"CLOCK.LNK\"".
std::string DescribeSource(const StartupEntry& entry);

inline constexpr StartupSource kStartupOrder[] = {StartupSource::RunOnce, StartupSource::Run, StartupSource::WinIniLoad,
                                                  StartupSource::WinIniRun, StartupSource::StartupFolder};

// The entries of one source, read when its turn comes (a RunOnce program may add Run
// values). RunOnce values are read but not deleted here.
std::vector<StartupEntry> StartupEntriesOf(const Machine& machine, StartupSource source);

// Deletes a RunOnce value before its program runs, as Windows does.
void DeleteRunOnceValue(const std::string& name);

}  // namespace w95::session
