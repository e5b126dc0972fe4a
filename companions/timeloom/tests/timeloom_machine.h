// A machine with the suite installed and a data directory made as the first run makes
// it: the control records, the default tracked objects and one tracked file that does
// not exist, and an empty snapshot list. TIMELOOM.EXE runs in it as a user runs it.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

#include "testing/suite_machine.h"

namespace timeloom_test {

inline constexpr const char* kWinIni = "C:\\WINDOWS\\WIN.INI";
inline constexpr const char* kSystemIni = "C:\\WINDOWS\\SYSTEM.INI";
inline constexpr const char* kMissingFile = "C:\\NWCLIENT\\NET.CFG";  // tracked, never there
inline constexpr const char* kRegistryName = "Windows Registry";
inline constexpr long kNoon15March1998 = 889963200;

class TimeloomMachine : public w95::SuiteMachine {
protected:
    void SetUp() override;

    // The control, track and snapshot files in lpszDirectory (with its backslash).
    void PrepareDataDirectory(const char* lpszDirectory);
    // Runs TIMELOOM.EXE with these arguments.
    w95::HostCommandResult Timeloom(const std::vector<std::string>& args) const;
    // `take`, which must take a snapshot; answers its ID.
    DWORD Take();
    // Writes the file and stamps it, a second later for each change.
    void ChangeFile(const char* lpszPath, const std::string& text);
    // The date and time of a snapshot's record in QVSNAPS.DAT.
    void StampSnapshot(DWORD dwObjectID, WORD wDate, WORD wTime) const;
    // The lines of a program's output.
    static std::vector<std::string> Lines(const std::string& text);

private:
    long m_lNextStamp = kNoon15March1998;
};

}  // namespace timeloom_test
