// w95 boot, status, shutdown, restart, logoff and install: the Windows session of a
// machine and the installation of the suite into it, over platform/host_session and the installer.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <win32/session.h>
#include "kernel32/machine/machine.h"
#include "host_session/session_control.h"
#include "installer/suite_installation.h"
#include "tools/w95/commands.h"

namespace w95 {
namespace {

// `name` goes into error messages as "w95 NAME: ...", the other two are printed for --help.
// `description` brings its own final line break, since nothing is printed after it.
struct CommandText {
    const char* name;
    const char* usage;
    const char* description;
};

constexpr CommandText kBoot{"boot", "w95 boot ROOT",
                            "Starts the Windows session of the machine in ROOT: a session leader in the\n"
                            "background runs the RunOnce values (each deleted first, each waited for), the\n"
                            "Run values, WIN.INI load= and run= and the programs and shortcuts (*.LNK) of\n"
                            "C:\\WINDOWS\\Start Menu\\Programs\\StartUp, then the command returns. Fails when a\n"
                            "session already runs. The leader's journal is ROOT/session/session.log.\n"};
// The two exit codes promised here are returned by RunStatusCommand; keep them in step.
constexpr CommandText kStatus{"status", "w95 status ROOT",
                              "Tells whether a session runs in ROOT and lists its programs (pid, program,\n"
                              "command line). Exits with 0 when a session runs, 1 when none runs.\n"};
constexpr CommandText kShutdown{"shutdown", "w95 shutdown ROOT [--force]",
                                "Shuts the session down as Windows does: every top-level window is asked\n"
                                "(WM_QUERYENDSESSION), then told (WM_ENDSESSION), then the session's programs\n"
                                "end. A window that answers no cancels it (exit code 1). --force asks nobody.\n"};
constexpr CommandText kRestart{"restart", "w95 restart ROOT [--force]",
                               "Ends the session as shutdown does, then boots it again (RunOnce, Run, WIN.INI\n"
                               "and StartUp anew). A window that answers no cancels it (exit code 1).\n"};
constexpr CommandText kLogoff{"logoff", "w95 logoff ROOT [--force]",
                              "Logs the user off: as shutdown, with ENDSESSION_LOGOFF in the messages' lParam.\n"
                              "The session is over afterwards.\n"};
// Printed text only. What is really installed follows from installer::SuiteManifest() and the
// source folders in RunInstallCommand, so a change there needs one here.
constexpr CommandText kInstall{"install", "w95 install ROOT",
                               "Installs the built suite (the folder suite beside this command's folder) into\n"
                               "C:\\Program Files\\Mendwell and the personality's DLLs (system) into\n"
                               "C:\\WINDOWS\\SYSTEM, over what is there, and registers QVINIT32.EXE under\n"
                               "RunOnce \"Mendwell97Timeloom\" and QVANEM32.EXE under Run \"Qvanem32\" when\n"
                               "the suite carries them.\n"};

// What Prepare found on the command line. `root` is kept as typed, for messages; `machine` keeps
// the opened machine alive while a command works through a reference to it.
struct Invocation {
    std::string root;
    bool force = false;
    std::shared_ptr<Machine> machine;
};

// Parses "ROOT [--force]" (the option only where `allowForce`) and opens the machine.
// Prints help or an error and returns false with the exit code when the command
// should not go on.
bool Prepare(const CommandText& text, const Arguments& args, bool allowForce, Invocation& invocation, int& exitCode) {
    // Stands for each usage error and for a machine that does not open; only help turns it into 0.
    // After success the callers do not look at it.
    exitCode = 2;
    // Comes first, so help needs no machine.
    if (IsHelpRequest(args)) {
        std::cout << "usage: " << text.usage << "\n\n" << text.description;
        exitCode = 0;
        return false;
    }
    for (const auto& arg : args) {
        // Where the option is not allowed, --force drops into the next branch: "w95 boot ROOT
        // --force" is an unknown option. Where it is allowed, it may stand before or after ROOT.
        if (allowForce && arg == "--force") {
            invocation.force = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "w95 " << text.name << ": unknown option '" << arg << "'\n";
            return false;
        } else if (invocation.root.empty()) {
            invocation.root = arg;
        } else {
            std::cerr << "w95 " << text.name << ": more than one machine given\n";
            return false;
        }
    }
    // Also catches an empty argument, which the loop stores as the root without changing anything.
    if (invocation.root.empty()) {
        std::cerr << "w95 " << text.name << ": no machine given (w95 " << text.name << " --help)\n";
        return false;
    }
    std::string error;
    // Opened last, so a mistyped command line is reported before the machine is touched.
    invocation.machine = Machine::Open(invocation.root, &error);
    if (!invocation.machine) {
        std::cerr << "w95 " << text.name << ": " << error << "\n";
        return false;
    }
    return true;
}

// The common body of shutdown, restart and logoff, which differ in their text and in `flags`.
// Answers 0 only when the session came to the end that was asked for.
int RunEndCommand(const CommandText& text, UINT flags, const Arguments& args) {
    Invocation invocation;
    int exitCode = 0;
    if (!Prepare(text, args, true, invocation, exitCode)) return exitCode;
    session::EndResult result =
        session::EndRunningSession(*invocation.machine, flags | (invocation.force ? EWX_FORCE : 0));
    switch (result.verdict) {
    case session::EndVerdict::Ended:
    case session::EndVerdict::Restarted: {
        bool restarted = result.verdict == session::EndVerdict::Restarted;
        const char* outcome = restarted ? "restarted" : "ended";
        // Compares what happened with what was asked. A shutdown that ended the session has false
        // on both sides and succeeds; a restart whose session merely ended has false against true
        // and falls through to the message below.
        if (restarted == ((flags & EWX_REBOOT) != 0)) {
            std::cout << "session " << outcome << "\n";
            return 0;
        }
        std::cerr << "w95 " << text.name << ": the session " << outcome
                  << " instead, as another request at the same time asked\n";
        return 1;
    }
    case session::EndVerdict::Cancelled:
        std::cerr << "w95 " << text.name << ": cancelled: " << result.detail << "\n";
        return 1;
    // Leaves the switch for the message after it, the only case that gets there.
    case session::EndVerdict::Failed: break;
    }
    std::cerr << "w95 " << text.name << ": " << result.detail << "\n";
    return 1;
}

}  // namespace

// Answers once BootSession returns; the session itself goes on in the background under its leader.
int RunBootCommand(const Arguments& args) {
    Invocation invocation;
    int exitCode = 0;
    if (!Prepare(kBoot, args, false, invocation, exitCode)) return exitCode;
    const Machine& machine = *invocation.machine;
    std::string error;
    // The installer's hint is worked out beforehand, because the session receives it only through
    // its options.
    session::LeaderOptions options{installer::RegistryRestoreHint(machine)};
    if (session::BootSession(machine, options, std::cout, std::cerr, error)) return 0;
    std::cerr << "w95 boot: " << error << "\n";
    return 1;
}

// "No session" is an answer, not an error: it goes to standard output with exit code 1, while
// Prepare's errors give 2, so a script can tell the two apart.
int RunStatusCommand(const Arguments& args) {
    Invocation invocation;
    int exitCode = 0;
    if (!Prepare(kStatus, args, false, invocation, exitCode)) return exitCode;
    const Machine& machine = *invocation.machine;
    session::SessionStatus status = session::ReadSessionStatus(machine);
    if (!status.running) {
        std::cout << "no session runs in " << invocation.root << "\n";
        return 1;
    }
    std::cout << "session " << session::LeaderStateName(status.leader.state) << " in " << invocation.root
              << " (leader pid " << status.leader.process.pid << ", boot " << status.leader.boots << ")\n";
    // The heading and the rows share the column widths 8 and 40. A longer program path is not cut
    // but pushes its command line to the right. Mixing printf with std::cout keeps the order
    // because the two are synchronised by default.
    std::printf("%-8s %-40s %s\n", "PID", "PROGRAM", "COMMAND LINE");
    for (const auto& process : status.processes)
        std::printf("%-8d %-40s %s\n", static_cast<int>(process.process.pid), process.windowsPath.c_str(),
                    process.commandLine.c_str());
    std::fflush(stdout);
    return 0;
}

// EWX_SHUTDOWN lacks the EWX_REBOOT bit, so RunEndCommand expects the session to end and stay
// ended.
int RunShutdownCommand(const Arguments& args) {
    return RunEndCommand(kShutdown, EWX_SHUTDOWN, args);
}

int RunRestartCommand(const Arguments& args) {
    return RunEndCommand(kRestart, EWX_REBOOT, args);
}

// EWX_LOGOFF is 0 in Win32: a logoff is recognised by the absence of the other flags, and testing
// for it with & would never succeed.
int RunLogoffCommand(const Arguments& args) {
    return RunEndCommand(kLogoff, EWX_LOGOFF, args);
}

// W95_MACHINE must be set before InstallSuite runs, and can be set only after Prepare has opened
// the machine. Unlike in `w95 run`, where the child process gets it, this process writes to the
// registry itself.
int RunInstallCommand(const Arguments& args) {
    Invocation invocation;
    int exitCode = 0;
    if (!Prepare(kInstall, args, false, invocation, exitCode)) return exitCode;
    const Machine& machine = *invocation.machine;
    // The registry is written through the API, inside the machine.
    setenv("W95_MACHINE", machine.Root().c_str(), 1);
    std::string error;
    // Both folders are found from where the command lies, not from the current directory: a
    // command in /opt/x/bin takes /opt/x/suite and /opt/x/system.
    installer::InstallSources sources{HostCommandDir() + "/../suite", HostCommandDir() + "/../system"};
    if (!installer::InstallSuite(machine, sources, installer::SuiteManifest(), std::cout, error)) {
        std::cerr << "w95 install: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace w95
