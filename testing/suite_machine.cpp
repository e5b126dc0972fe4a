/*
 * Puts an installed suite on top of the plain test machine and drives it through the host command,
 * with the machine's root as the first argument after the command word. Session state is looked up
 * afresh from the root on each call, so the helpers hold nothing between calls.
 */
#include "testing/suite_machine.h"

#include <signal.h>

#include <fstream>
#include <sstream>

#include "kernel32/machine/machine.h"
#include "kernel32/process/session_state.h"

namespace w95 {

void EndLeftoverSession(const std::string& root) {
    auto machine = Machine::Open(root, nullptr);
    if (!machine) return;
    if (session::RunningLeader(*machine)) {
        RunW95({"shutdown", root, "--force"});
        // The leader is looked up again because the shutdown command may have failed or run out of
        // time.
        if (auto leader = session::RunningLeader(*machine)) kill(leader->process.pid, SIGKILL);
    }
    // This also runs when no leader was found, to catch processes that outlived it.
    for (const auto& process : session::SessionProcesses(*machine)) kill(process.process.pid, SIGKILL);
}

bool SessionRunsOn(const std::string& root) {
    auto machine = Machine::Open(root, nullptr);
    return machine && session::RunningLeader(*machine).has_value();
}

std::string SessionJournal(const std::string& root) {
    std::ifstream in(root + "/session/session.log");
    std::stringstream text;
    text << in.rdbuf();
    return "session journal:\n" + text.str();
}

void SuiteMachine::SetUp() {
    TestMachine::SetUp();
    HostCommandResult install = RunW95({"install", Root()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
}

void SuiteMachine::TearDown() {
    // The session has to end first, because finding its processes needs the root that the base
    // class deletes.
    EndLeftoverSession(Root());
    TestMachine::TearDown();
}

HostCommandResult SuiteMachine::W95(const std::string& command, const std::vector<std::string>& args) const {
    std::vector<std::string> line{command, Root()};
    line.insert(line.end(), args.begin(), args.end());
    return RunW95(line);
}

HostCommandResult SuiteMachine::RunSuiteProgram(const std::string& program,
                                                const std::vector<std::string>& args) const {
    // The whole path is one argument, so the blank in "Program Files" needs no quoting.
    std::vector<std::string> line{std::string(kProgramDir) + "\\" + program};
    line.insert(line.end(), args.begin(), args.end());
    return W95("run", line);
}

}  // namespace w95
