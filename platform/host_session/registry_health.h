// Whether the registry can be read at the start of Windows: a hive that cannot be read
// keeps every Run value from starting, so the start says so.
#pragma once
#include <string>
#include <vector>

#include "kernel32/machine/machine.h"

namespace w95::session {

struct DamagedHive {
    std::string file;  // "C:\WINDOWS\System.dat"
    std::string root;  // "HKEY_LOCAL_MACHINE"
};

// The hives that the registry finds damaged. The calling process runs inside `machine`.
std::vector<DamagedHive> DamagedHives(const Machine& machine);

}  // namespace w95::session
