/*
 * Creates a machine from the command line and finds the program's own folder. The options start
 * from the personality located relative to that folder, the arguments adjust them, and
 * CreateMachine does the work. The exit code is 0 for success or help, 1 when creation fails and 2
 * for wrong usage.
 */
#include <filesystem>
#include <iostream>

#include "tools/w95/commands.h"
#include "tools/w95/machine_builder.h"

namespace w95 {

std::string HostCommandDir() {
    // With an error code passed in, a failed read gives an empty path and so an empty string, not
    // an exception.
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

bool IsHelpRequest(const Arguments& args) {
    // Help wins wherever it stands, even after an unknown option.
    for (const auto& arg : args)
        if (arg == "--help" || arg == "-h") return true;
    return false;
}

int RunCreateCommand(const Arguments& args) {
    if (IsHelpRequest(args)) {
        std::cout << "usage: w95 create ROOT [--sample] [--cdrom]\n\n"
                     "Makes a new Windows 95 machine in the folder ROOT (new or empty): machine.ini,\n"
                     "drive C: with CONFIG.SYS, AUTOEXEC.BAT, MSDOS.SYS, C:\\WINDOWS with WIN.INI,\n"
                     "SYSTEM.INI, the registry hives System.dat and User.Dat, and the Start Menu.\n\n"
                     "  --sample   realistic contents of a Windows 95 PC\n"
                     "  --cdrom    a CD-ROM drive D: (the folder ROOT/D)\n";
        return 0;
    }
    std::string root;
    MachineOptions options = BuiltPersonality(HostCommandDir() + "/..");
    for (const auto& arg : args) {
        if (arg == "--sample")
            options.sample = true;
        else if (arg == "--cdrom")
            options.cdrom = true;
        else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "w95 create: unknown option '" << arg << "'\n";
            return 2;
        } else if (root.empty())
            root = arg;
        else {
            std::cerr << "w95 create: more than one folder given\n";
            return 2;
        }
    }
    // An empty argument also ends up here, because it leaves root empty.
    if (root.empty()) {
        std::cerr << "w95 create: no folder given (w95 create --help)\n";
        return 2;
    }
    std::string error;
    if (!CreateMachine(root, options, error)) {
        std::cerr << "w95 create: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace w95
