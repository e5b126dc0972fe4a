// The fixture of the consolidation tests: a machine in whose Windows directory the
// change log is written as the monitor writes it.
#pragma once
#include <string>
#include <string_view>

#include <win32/kernel.h>
#include <win32/profile.h>

#include "reglog_consolidation/hivler.h"
#include "testing/change_log_writer.h"
#include "testing/test_machine.h"

class HivlerTest : public w95::TestMachine {
protected:
    static constexpr const char* kLog = "C:\\WINDOWS\\VADIDI.INI";

    std::string LogText() const { return ReadHostFile(kLog); }
};

// An INI text written with "\n" line ends, as the profile functions write it (CRLF).
std::string IniText(std::string_view text);
