// The search path that the machine's AUTOEXEC.BAT sets. Internal to the personality.
#pragma once
#include <string>
#include <vector>

#include "kernel32/machine/machine.h"

namespace w95::session {

// The folders of the PATH that AUTOEXEC.BAT sets: its "PATH dirs", "PATH=dirs" and
// "SET PATH=dirs" lines in order, "%PATH%" standing for the value before. Conditional
// lines and called batch files are not followed.
std::vector<std::string> AutoexecPath(const Machine& machine);

// The same for the text of a batch file.
std::vector<std::string> PathOfBatchText(const std::string& text);

}  // namespace w95::session
