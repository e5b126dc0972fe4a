// Makes new machines: the folder tree, machine.ini, the start-up files and the hives.
#pragma once
#include <string>

namespace w95 {

struct MachineOptions {
    bool sample = false;   // realistic contents of a Windows 95 PC
    bool cdrom = false;    // a D: CD-ROM drive
};

// Creates a machine in `root` (which must not exist or be empty). Sets W95_MACHINE to it
// while it writes the registry, and restores it afterwards.
bool CreateMachine(const std::string& root, const MachineOptions& options, std::string& error);

}  // namespace w95
