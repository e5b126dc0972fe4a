// The subcommands of the host command w95. Each takes the arguments after its name and
// returns the process exit code; errors go to standard error.
#pragma once
#include <string>
#include <vector>

namespace w95 {

using Arguments = std::vector<std::string>;

int RunCreateCommand(const Arguments& args);
int RunRunCommand(const Arguments& args);

bool IsHelpRequest(const Arguments& args);

}  // namespace w95
