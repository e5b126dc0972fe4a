// Restores by the snapshot program of the installed suite, TIMELOOM.EXE, whose QVXDLL32
// knows its program directory: the run line names the program there by its short path,
// DETECT.INI lies beside it, and a restart of Windows really ends the program and, in a
// running session, starts it again.
#pragma once
#include <string>
#include <vector>

#include "restore_test.h"
#include "testing/suite_machine.h"

namespace qvxdll_test {

inline constexpr const char* kProgram = "C:\\Program Files\\Mendwell\\TIMELOOM.EXE";
inline constexpr const char* kEntry = "C:\\PROGRA~1\\MENDWELL\\timeloom.exe";
inline constexpr const char* kDetectIni = "C:\\Program Files\\Mendwell\\detect.ini";
// The registry as TIMELOOM.EXE names it: its tracked object's path.
inline constexpr const char* kRegistryName = "C:\\WINDOWS";
inline constexpr const char* kFinished = "Finished the restore that waited for the restart of Windows.";

class InstalledRestoreTest : public RestoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    w95::HostCommandResult Timeloom(const std::vector<std::string>& args = {});
    static std::string Monitor(const char* section, const char* key);
    static void SetRunLine(const char* line);
};

}  // namespace qvxdll_test
