/*
 * Puts the launcher into a fresh test machine, runs it there and reads back what it handed to the
 * help program. The two sides meet only in the machine's session/ui.log: RunLauncher starts the
 * program and yields its exit code, while HelpCommandsUntil polls that journal for the help
 * program's command lines. HelpCommandFor joins them, using a second, known launch as an end mark,
 * so that "no command" can be told from "not yet".
 */
#include "launcher_machine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <win32/win32.h>

#include "testing/host_command.h"
#include "testing/wait_for.h"
#include "tools/w95/machine_builder.h"
#include "user32/ui/ui_text.h"

namespace fs = std::filesystem;

namespace helplaunch_test {
namespace {

constexpr int kHelpCommandWaitMs = 30000;

}  // namespace

void LauncherMachine::SetUp() {
    TestMachine::SetUp();
    const fs::path build = BuildDir();  // WINHELP.EXE comes with every machine
    // The folder must exist before the loop below, because copy_file creates no directories.
    fs::create_directories(HostPath("C:\\Program Files") + "/Mendwell");
    for (const char* file : {"HELPLAUNCH.EXE", "MWREG32.DLL"})
        fs::copy_file(build / "suite" / file, HostPath(kProgramDir) + "/" + file);
}

void CdRomLauncherMachine::ConfigureMachine(w95::MachineOptions& options) {
    options.cdrom = true;
}

void LauncherMachine::SetInstalled(const std::string& name, const std::string& text) {
    HKEY hKey = nullptr;
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halcyra Inc\\Installed", &hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(hKey, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
}

int LauncherMachine::RunLauncher(const std::vector<std::string>& args) {
    std::vector<std::string> command{"run", Root(), kProgramDir + "\\HELPLAUNCH.EXE"};
    command.insert(command.end(), args.begin(), args.end());
    return w95::RunW95(command).exitCode;
}

std::vector<std::string> LauncherMachine::HelpCommandsUntil(const std::string& awaited) {
    std::vector<std::string> commands;
    w95::WaitFor(
        [&] {
            // Each poll reads the journal again from its start, so the commands of the poll before
            // must go or they would be counted twice.
            commands.clear();
            std::ifstream journal(Root() + "/session/ui.log");
            for (std::string line; std::getline(journal, line);) {
                size_t pos = line.find(" command=");
                if (line.rfind("WinHelp ", 0) != 0 || pos == std::string::npos) continue;
                // sizeof counts the literal's closing zero, so 9 is added and pos stands on the
                // first character of the value.
                pos += sizeof " command=" - 1;
                std::string command;
                EXPECT_TRUE(w95::ui::ReadValue(line, pos, command)) << line;
                commands.push_back(command);
            }
            return std::find(commands.begin(), commands.end(), awaited) != commands.end();
        },
        kHelpCommandWaitMs);
    return commands;
}

std::optional<std::string> LauncherMachine::HelpCommandFor(const std::vector<std::string>& args) {
    EXPECT_EQ(RunLauncher(args), 0);
    // A known topic after it: once its command has come, any from the first run has too.
    EXPECT_EQ(RunLauncher({"KP_MARK", "1", "X"}), 0);
    // What the arguments KP_MARK, 1 and X come to: context 1, and the first and third words joined
    // as KP_MARKX.HLP.
    const std::string mark = "-n1 " + kProgramDir + "\\KP_MARKX.HLP";
    std::vector<std::string> commands = HelpCommandsUntil(mark);
    auto found = std::find(commands.begin(), commands.end(), mark);
    EXPECT_NE(found, commands.end()) << "the help program was never started";
    if (found == commands.end()) return std::nullopt;
    // With the mark taken out, whatever remains came from the first run; nothing left means that
    // it launched no help.
    commands.erase(found);
    EXPECT_LE(commands.size(), 1u);
    if (commands.empty()) return std::nullopt;
    return commands.front();
}

}  // namespace helplaunch_test
