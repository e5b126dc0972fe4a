// Makes new machines: the folder tree, machine.ini, the start-up files and the hives.
#pragma once
#include <string>

namespace w95 {

struct MachineOptions {
    bool sample = false;          // realistic contents of a Windows 95 PC
    bool cdrom = false;           // a D: CD-ROM drive
    std::string systemDlls;       // host folder of the personality's DLLs for C:\WINDOWS\SYSTEM, or none
    std::string windowsPrograms;  // host folder of Windows' own programs for C:\WINDOWS, or none
};

// Options that install the personality from a build tree (build/system, build/windows).
MachineOptions BuiltPersonality(const std::string& buildDir);

// Creates a machine in `root` (which must not exist or be empty), with the personality's
// DLLs in C:\WINDOWS\SYSTEM and its programs in C:\WINDOWS, where Windows has its own
// (hard links where the file system allows). Sets W95_MACHINE to it while it writes the registry, and restores it
// afterwards.
bool CreateMachine(const std::string& root, const MachineOptions& options, std::string& error);

}  // namespace w95
