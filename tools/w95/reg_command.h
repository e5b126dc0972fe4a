// `w95 reg ROOT ...`: reads and changes the registry of a machine from the host, and
// exports or imports it as REGEDIT4 text.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace w95 {

// `root` is the machine's folder and `args` what follows it on the command line
// (the subcommand first). Sets W95_MACHINE to the machine. Answers the exit code:
// 0 on success, 1 when the registry refused, 2 for a bad command line.
int RunRegCommand(const std::string& root, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace w95
