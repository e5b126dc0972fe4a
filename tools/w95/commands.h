// The subcommands of the host command w95. Each takes the arguments after its name and
// returns the process exit code; errors go to standard error.
#pragma once
#include <string>
#include <vector>

namespace w95 {

using Arguments = std::vector<std::string>;

int RunCreateCommand(const Arguments& args);
int RunRunCommand(const Arguments& args);
int RunBootCommand(const Arguments& args);
int RunStatusCommand(const Arguments& args);
int RunShutdownCommand(const Arguments& args);
int RunRestartCommand(const Arguments& args);
int RunLogoffCommand(const Arguments& args);
int RunInstallCommand(const Arguments& args);

bool IsHelpRequest(const Arguments& args);
// The folder of the w95 program itself (build/bin).
std::string HostCommandDir();

}  // namespace w95
