// A test machine with the session's test programs (LINEPROG.EXE, ENDSESS.EXE) in
// C:\Program Files\Test, where they find the personality's DLLs in C:\WINDOWS\SYSTEM.
// Drives the built w95 command and ends a session that a test left running.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "testing/host_command.h"
#include "testing/suite_machine.h"
#include "testing/test_machine.h"
#include "testing/wait_for.h"

namespace w95::session {

class SessionMachine : public TestMachine {
public:
    static constexpr const char* kTestDir = "C:\\Program Files\\Test";
    static constexpr const char* kShortTestDir = "C:\\PROGRA~1\\TEST";

protected:
    void SetUp() override;
    void TearDown() override;

    using CommandResult = HostCommandResult;
    // Runs build/bin/w95 with `args` (ROOT is not added); killed after a minute.
    static CommandResult W95(const std::vector<std::string>& args) { return RunW95(args); }

    // The lines of a file of the machine (none when it is missing).
    std::vector<std::string> Lines(const std::string& windowsPath) const;
    bool WaitForLines(const std::string& windowsPath, size_t count, int timeoutMs = kDefaultWaitMs) const;

    // A value under HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\<key>.
    static void SetStartValue(const char* key, const char* name, const std::string& commandLine);
    static bool HasStartValue(const char* key, const char* name);

    bool SessionRuns() const { return SessionRunsOn(Root()); }
    std::string Journal() const { return SessionJournal(Root()); }
};

}  // namespace w95::session
