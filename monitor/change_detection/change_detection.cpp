#include "change_detection.h"

#include <string>

#include <win32/win32.h>

#include "replay.h"

#define DETECT_INI "DETECT.INI"

// The driver hands over only a record's address: its records are taken as whole, as
// records from the system are, and only the replayed ones are checked against their size.
constexpr DWORD kDriverRecordExtent = 0xFFFFFFFF;

CChangeDetection* CChangeDetection::s_pListening = nullptr;

static std::string DetectIniPath(LPCSTR lpszProgramDir) {
    return std::string(lpszProgramDir) + DETECT_INI;
}

CChangeDetection::CChangeDetection(LPCSTR lpszProgramDir, BOOL bSleep)
    : m_bSleep(bSleep),
      m_filter(DetectIniPath(lpszProgramDir).c_str()),
      m_handler(m_filter, m_log),
      m_bAcknowledge(FALSE) {
    lstrcpynA(m_szProgramDir, lpszProgramDir, sizeof m_szProgramDir);
}

DWORD CChangeDetection::StartMonitoring() {
    if (m_bSleep) return MONITORING_STARTED;
    if (!m_driver.Open(m_szProgramDir)) return MONITORING_NO_DRIVER;
    m_driver.EnableReporting(FALSE);
    m_bAcknowledge = FALSE;
    m_logLock.Enter();
    m_log.ReadCounters();
    ReplayDriverLog(REPLAY_KEY_SHUTDOWN, m_handler);
    ReplayDriverLog(REPLAY_KEY_STARTUP, m_handler);
    m_logLock.Leave();
    m_log.WriteCompanyMark();
    s_pListening = this;
    DWORD dwError = m_watcher.Start(m_driver, EventRoutine);
    if (dwError) return dwError;
    // Acknowledging before reporting resumes, so that no early record is kept from the driver.
    m_bAcknowledge = TRUE;
    m_driver.EnableReporting(TRUE);
    return MONITORING_STARTED;
}

void CChangeDetection::StopMonitoring() {
    if (m_bSleep) return;
    m_driver.Stop();
    // What the driver queued before it stopped is logged before the counters are written,
    // so that the log is complete and the watcher no longer writes to it.
    m_watcher.WaitUntilIdle();
    m_logLock.Enter();
    m_log.WriteCounters();
    m_logLock.Leave();
    m_log.WriteCompanyMark();
}

void WINAPI CChangeDetection::EventRoutine(ULONG_PTR dwRecord) {
    if (s_pListening) s_pListening->HandleDriverRecord(dwRecord);
}

void CChangeDetection::HandleDriverRecord(ULONG_PTR dwRecord) {
    m_logLock.Enter();
    m_handler.HandleEvent(CRegistryEventRecord(reinterpret_cast<const BYTE*>(dwRecord), kDriverRecordExtent));
    m_logLock.Leave();
    if (m_bAcknowledge) m_driver.ReleaseEvent(dwRecord);
}
