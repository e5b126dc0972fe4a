// A machine with the launcher installed as the suite installs it and the Windows Help
// stand-in in C:\WINDOWS (the personality's DLLs are in C:\WINDOWS\SYSTEM of every
// test machine). The launcher runs as a user runs it, through `w95 run`.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "testing/test_machine.h"

namespace helplaunch_test {

inline const std::string kProgramDir = "C:\\Program Files\\Mendwell";

class LauncherMachine : public w95::TestMachine {
protected:
    void SetUp() override;

    // A value under HKEY_LOCAL_MACHINE\SOFTWARE\Halcyra Inc\Installed.
    void SetInstalled(const std::string& name, const std::string& text);
    // Runs HELPLAUNCH.EXE with these arguments; answers its exit code.
    int RunLauncher(const std::vector<std::string>& args);
    // The command lines that reached the help program, once `awaited` is among them
    // (or after half a minute, whatever has come by then).
    std::vector<std::string> HelpCommandsUntil(const std::string& awaited);
    // The one command line that the launcher gives the help program for these
    // arguments, or none; a second run that does launch shows that the first did not.
    std::optional<std::string> HelpCommandFor(const std::vector<std::string>& args);
};

class CdRomLauncherMachine : public LauncherMachine {
protected:
    void ConfigureMachine(w95::MachineOptions& options) override;
};

}  // namespace helplaunch_test
