/*
 * Builds the log, filter and event handler on demand and reads back what they wrote, so that a
 * test can compare the monitor's log byte for byte with a reference log.
 */
#include "change_log_test.h"

#include <win32/win32.h>

namespace monitor_test {

CChangeLog& ChangeLogTest::Log() {
    if (!m_log) m_log = std::make_unique<CChangeLog>();
    return *m_log;
}

CRegistryEventHandler& ChangeLogTest::Handler() {
    if (!m_handler) {
        // A DETECT.INI written after the first event has no effect on this handler.
        m_filter = std::make_unique<CChangeFilter>(kDetectIni);
        m_handler = std::make_unique<CRegistryEventHandler>(*m_filter, Log());
    }
    return *m_handler;
}

std::string ChangeLogTest::LogText() const {
    // A call with all arguments null but the file flushes the profile cache.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, kLog);
    return ReadHostFile(kLog);
}

std::string ChangeLogTest::ExpectedLog(const std::function<void(w95::ChangeLogWriter&)>& write) const {
    const char* reference = "C:\\WINDOWS\\EXPECTED.INI";
    {
        w95::ChangeLogWriter writer(reference);
        write(writer);
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, reference);
    return ReadHostFile(reference);
}

std::string ChangeLogTest::LogValue(const char* section, const char* key) {
    char value[256];
    GetPrivateProfileStringA(section, key, "", value, sizeof value, kLog);
    return value;
}

}  // namespace monitor_test
