#include "restart_settings.h"

#include <cstdio>

#include <win32/win32.h>

#include "MessageString.h"
#include "MwCore32.h"
#include "resource_ids.h"

#define DETECT_INI_NAME "detect.ini"
#define WIN_INI_NAME "WIN.INI"
#define FLUSH_KEY "Flush"
#define RESTART_MARK_CHARS 20
#define RUN_LINE_SEPARATOR ' '

// The path's short form in lpszShort (MAX_PATH characters), or the path itself when it
// has none (it does not exist).
static void ShortFormOf(LPCSTR lpszPath, LPSTR lpszShort) {
    DWORD cch = lpszPath[0] ? GetShortPathNameA(lpszPath, lpszShort, MAX_PATH) : 0;
    if (cch == 0 || cch >= MAX_PATH) lstrcpynA(lpszShort, lpszPath, MAX_PATH);
}

// The directory and the name with one backslash between, in lpszPath (MAX_PATH
// characters); "" when that does not fit.
static void JoinPath(LPCSTR lpszDirectory, LPCSTR lpszName, LPSTR lpszPath) {
    int nLength = std::snprintf(lpszPath, MAX_PATH, MwEndsWithBackslash(lpszDirectory) ? "%s%s" : "%s\\%s",
                                lpszDirectory, lpszName);
    if (nLength < 0 || nLength >= MAX_PATH) lpszPath[0] = '\0';
}

CRestartSettings::CRestartSettings(CMessageString& strings, LPCSTR lpszProgramDirectory) {
    const struct {
        UINT uRow;
        LPSTR lpszText;
    } rows[] = {
        {IDS_QVX_SNAPSHOT_PROGRAM, m_szProgram},
        {IDS_QVX_RUN_SECTION, m_szRunSection},
        {IDS_QVX_RUN_KEY, m_szRunKey},
        {IDS_QVX_RESTART_SECTION, m_szMarkSection},
        {IDS_QVX_RESTART_KEY, m_szMarkKey},
        {IDS_QVX_RESTART_VALUE, m_szMarkValue},
        {IDS_QVX_MONITOR_SECTION, m_szMonitorSection},
        {IDS_QVX_MONITOR_SLEEP_KEY, m_szSleepKey},
    };
    for (const auto& row : rows) {
        row.lpszText[0] = '\0';
        strings.ReadStrTableMessage(row.uRow, row.lpszText, nullptr, RESTART_TEXT_CHARS);
    }

    CHAR szShort[MAX_PATH];
    ShortFormOf(lpszProgramDirectory ? lpszProgramDirectory : "", szShort);
    if (szShort[0]) {
        JoinPath(szShort, m_szProgram, m_szProgramEntry);
        JoinPath(szShort, DETECT_INI_NAME, m_szDetectIni);
    } else {
        lstrcpynA(m_szProgramEntry, m_szProgram, sizeof m_szProgramEntry);
        m_szDetectIni[0] = '\0';
    }

    CHAR szWindows[MAX_PATH];
    UINT cchWindows = GetWindowsDirectoryA(szWindows, sizeof szWindows);
    if (cchWindows == 0 || cchWindows >= sizeof szWindows) szWindows[0] = '\0';
    ShortFormOf(szWindows, szShort);
    m_szWinIni[0] = '\0';
    if (szShort[0]) JoinPath(szShort, WIN_INI_NAME, m_szWinIni);
    // A plain name is the file in the Windows directory.
    if (!m_szWinIni[0]) lstrcpynA(m_szWinIni, WIN_INI_NAME, sizeof m_szWinIni);
}

int CRestartSettings::ReadRunLineWithoutProgram(LPSTR lpszLine, UINT cchLine) {
    DWORD cch = GetPrivateProfileStringA(m_szRunSection, m_szRunKey, "", lpszLine, cchLine, m_szWinIni);
    if (cch >= cchLine - 1) return -1;
    return MwRemoveListEntries(lpszLine, m_szProgram, RUN_LINE_SEPARATOR, RUN_LINE_SEPARATOR);
}

void CRestartSettings::WriteDetectIni(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue) {
    if (m_szDetectIni[0]) WritePrivateProfileStringA(lpszSection, lpszKey, lpszValue, m_szDetectIni);
}

void CRestartSettings::Flush() {
    // A restart may end this process before it exits, and the profile cache with it. A
    // call on WIN.INI writes out the other file first, then WIN.INI.
    WriteProfileStringA(nullptr, nullptr, nullptr);
}

void CRestartSettings::Set() {
    CHAR szRest[RESTART_RUN_LINE_CHARS];
    if (m_szProgramEntry[0] && ReadRunLineWithoutProgram(szRest, sizeof szRest) >= 0) {
        CHAR szLine[RESTART_RUN_LINE_CHARS];
        int nLength = std::snprintf(szLine, sizeof szLine, szRest[0] ? "%s %s" : "%s", m_szProgramEntry, szRest);
        // Only a line that can be read back whole can be cleaned again afterwards.
        if (nLength > 0 && static_cast<size_t>(nLength) < sizeof szLine - 1)
            WritePrivateProfileStringA(m_szRunSection, m_szRunKey, szLine, m_szWinIni);
    }
    WriteDetectIni(m_szRunSection, m_szRunKey, "1");
    WriteDetectIni(m_szRunSection, FLUSH_KEY, "900");
    WriteProfileStringA(m_szMarkSection, m_szMarkKey, m_szMarkValue);
    WriteDetectIni(m_szMonitorSection, m_szSleepKey, "1");
    WriteDetectIni(m_szMonitorSection, FLUSH_KEY, "1");
    Flush();
}

void CRestartSettings::Reset() {
    CHAR szLine[RESTART_RUN_LINE_CHARS];
    // A line without the program stays as the user wrote it.
    if (ReadRunLineWithoutProgram(szLine, sizeof szLine) > 0)
        WritePrivateProfileStringA(m_szRunSection, m_szRunKey, szLine, m_szWinIni);
    WriteDetectIni(m_szRunSection, FLUSH_KEY, "999");
    WriteProfileStringA(m_szMarkSection, nullptr, nullptr);
    WriteDetectIni(m_szMonitorSection, m_szSleepKey, "0");
    WriteDetectIni(m_szMonitorSection, FLUSH_KEY, "0");
    Flush();
}

int CRestartSettings::IsRestartMarkSet() {
    CHAR szMark[RESTART_MARK_CHARS] = "";
    GetProfileStringA(m_szMarkSection, m_szMarkKey, "", szMark, sizeof szMark);
    return m_szMarkValue[0] && lstrcmpA(szMark, m_szMarkValue) == 0 ? 1 : 0;
}
