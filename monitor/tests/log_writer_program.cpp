// LOGWRITE.EXE N: continues the change log as a monitor's session does, with N records of
// every kind whose key paths grow longer, so that the header's counters gain digits
// along the way; then writes the counters as the session's end does. Exits with 0.
#include <cstdlib>
#include <string>

#include <win32/win32.h>

#include "change_log.h"

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    CChangeLog log;
    log.ReadCounters();
    const BYTE binary[] = {0x00, 0x7F, 0xFF};
    const char* text = "some text";
    const REG_VALUE_DATA oldData{REG_BINARY, sizeof binary, binary};
    const REG_VALUE_DATA newData{REG_SZ, 10, reinterpret_cast<const BYTE*>(text)};
    for (int i = 0, n = std::atoi(lpCmdLine); i < n; ++i) {
        std::string path = "HKEY_LOCAL_MACHINE\\S" + std::string(static_cast<size_t>(i), 'k');
        switch (i % 4) {
        case 0: log.LogCreateKey(path.c_str()); break;
        case 1: log.LogCreateValue(path.c_str(), "V", newData); break;
        case 2: log.LogModifyValue(path.c_str(), "V", oldData, newData); break;
        default: log.LogDeleteValue(path.c_str(), "V", oldData); break;
        }
    }
    log.WriteCounters();
    return 0;
}
