// A test machine with the built suite installed into C:\Program Files\Mendwell by the
// host command, as a user installs it, and the helpers of tests that boot it and run its
// programs. A session the test left running is ended with the test.
#pragma once
#include <string>
#include <vector>

#include "testing/host_command.h"
#include "testing/test_machine.h"

namespace w95 {

// Ends the machine's session, if one runs, and kills whatever of it is left.
void EndLeftoverSession(const std::string& root);
bool SessionRunsOn(const std::string& root);
// The session journal (ROOT/session/session.log), for failure messages.
std::string SessionJournal(const std::string& root);

class SuiteMachine : public TestMachine {
public:
    static constexpr const char* kProgramDir = "C:\\Program Files\\Mendwell";
    static constexpr const char* kShortProgramDir = "C:\\PROGRA~1\\MENDWELL";
    static constexpr const char* kDataDir = "C:\\Program Files\\Mendwell\\Data\\";

protected:
    void SetUp() override;
    void TearDown() override;

    // `w95 ARGS...` with the machine's root after the command word.
    HostCommandResult W95(const std::string& command, const std::vector<std::string>& args = {}) const;
    // `w95 run ROOT PROGRAM ARGS...` for a program of the suite's directory.
    HostCommandResult RunSuiteProgram(const std::string& program, const std::vector<std::string>& args = {}) const;
    bool SessionRuns() const { return SessionRunsOn(Root()); }
    std::string Journal() const { return SessionJournal(Root()); }
};

}  // namespace w95
