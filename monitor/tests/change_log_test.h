// The fixture of the change-detection tests: a machine whose program directory
// C:\MONITOR\ may hold a DETECT.INI, and the change log as the monitor leaves it on disk.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "change_filter.h"
#include "change_log.h"
#include "event_routine.h"
#include "registry_event_builder.h"
#include "testing/change_log_writer.h"
#include "testing/test_machine.h"

namespace monitor_test {

inline constexpr const char* kProgramDir = "C:\\MONITOR\\";
inline constexpr const char* kDetectIni = "C:\\MONITOR\\DETECT.INI";
inline constexpr const char* kLog = "C:\\WINDOWS\\VADIDI.INI";

class ChangeLogTest : public w95::TestMachine {
protected:
    // The monitor's parts, made at first use; the filter reads the DETECT.INI of that moment.
    CChangeLog& Log();
    CRegistryEventHandler& Handler();
    void Handle(const EventBuilder& event) { Handler().HandleEvent(event.Record()); }

    // The log file's bytes once the monitor's pending writes are on disk.
    std::string LogText() const;
    // What the log holds after `write` wrote it from scratch with the reference writer.
    std::string ExpectedLog(const std::function<void(w95::ChangeLogWriter&)>& write) const;
    // A key of a record or of the header, "" when it is missing.
    static std::string LogValue(const char* section, const char* key);

private:
    std::unique_ptr<CChangeLog> m_log;
    std::unique_ptr<CChangeFilter> m_filter;
    std::unique_ptr<CRegistryEventHandler> m_handler;
};

}  // namespace monitor_test
