// w95: creates emulated Windows 95 machines and works with them from the host.
#include <iostream>

#include "tools/w95/commands.h"
#include "tools/w95/reg_command.h"

namespace {

// run gets the words after the command's name and answers the exit code of the process; summary is
// the line PrintUsage shows.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(const w95::Arguments&);
};

// The first argument is ROOT and the rest follows with the subcommand first: {"M", "query",
// "HKLM"} becomes root "M" and {"query", "HKLM"}. Without a ROOT the help is asked for with an
// empty root, which works because RunRegCommand answers --help before it opens the machine.
int RunReg(const w95::Arguments& args) {
    if (args.empty() || w95::IsHelpRequest({args[0]})) return w95::RunRegCommand("", {"--help"}, std::cout, std::cerr);
    return w95::RunRegCommand(args[0], w95::Arguments(args.begin() + 1, args.end()), std::cout, std::cerr);
}

const Command kCommands[] = {
    {"create", "create ROOT [--sample] [--cdrom]   make a new machine", w95::RunCreateCommand},
    {"run", "run ROOT 'C:\\PATH\\PROG.EXE' [ARGS...]   run a program of the machine", w95::RunRunCommand},
    {"reg", "reg ROOT query|set|delete|export|import ...   work with the machine's registry", RunReg},
    {"boot", "boot ROOT   start the machine's Windows session", w95::RunBootCommand},
    {"status", "status ROOT   tell whether a session runs and list its programs", w95::RunStatusCommand},
    {"shutdown", "shutdown ROOT [--force]   shut the session down", w95::RunShutdownCommand},
    {"restart", "restart ROOT [--force]   end the session and boot it again", w95::RunRestartCommand},
    {"logoff", "logoff ROOT [--force]   log the user off", w95::RunLogoffCommand},
    {"install", "install ROOT   install the built suite into the machine", w95::RunInstallCommand},
};

void PrintUsage(std::ostream& out) {
    out << "usage: w95 COMMAND ...\n\ncommands:\n";
    for (const auto& command : kCommands) out << "  " << command.summary << "\n";
    out << "\n'w95 COMMAND --help' tells more about a command.\n";
}

}  // namespace

int main(int argc, char** argv) {
    w95::Arguments args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }
    // Only the first word is tested, so --help after a command's name reaches that command.
    if (w95::IsHelpRequest({args[0]})) {
        PrintUsage(std::cout);
        return 0;
    }
    for (const auto& command : kCommands)
        if (args[0] == command.name) return command.run(w95::Arguments(args.begin() + 1, args.end()));
    // Usage errors exit with 2 and write to standard error; standard output gets the usage only
    // when help was asked for.
    std::cerr << "w95: unknown command '" << args[0] << "'\n";
    PrintUsage(std::cerr);
    return 2;
}
