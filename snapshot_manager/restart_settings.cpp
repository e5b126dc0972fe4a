#include "restart_settings.h"

#include <cstdio>
#include <string>

#include <win32/win32.h>

#include "MessageString.h"
#include "MwCore32.h"
#include "profile_flush.h"
#include "resource_ids.h"

#define DETECT_INI_NAME "detect.ini"
#define WIN_INI_NAME "WIN.INI"
#define FLUSH_KEY "Flush"
#define RESTART_MARK_CHARS 20
#define RUN_LINE_SEPARATOR ' '
// Windows reads this much of a run line; longer ones are read in larger buffers.
#define RUN_LINE_FIRST_CHARS 556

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

int CRestartSettings::ReadRunLineWithoutProgram(std::vector<CHAR>& line) {
    // Read again into a buffer twice as large while the line fills it: a cut line
    // written back would lose the user's entries.
    line.assign(RUN_LINE_FIRST_CHARS, '\0');
    while (GetPrivateProfileStringA(m_szRunSection, m_szRunKey, "", line.data(), static_cast<DWORD>(line.size()),
                                    m_szWinIni) >= line.size() - 1)
        line.assign(line.size() * 2, '\0');
    return MwRemoveListEntries(line.data(), m_szProgram, RUN_LINE_SEPARATOR, RUN_LINE_SEPARATOR);
}

void CRestartSettings::WriteDetectIni(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue) {
    if (m_szDetectIni[0]) WritePrivateProfileStringA(lpszSection, lpszKey, lpszValue, m_szDetectIni);
}

void CRestartSettings::Flush() {
    // A restart may end this process before it exits, and the profile cache with it. A
    // call on WIN.INI writes out the other file first, then WIN.INI.
    WriteProfileStringA(nullptr, nullptr, nullptr);
}

BOOL CRestartSettings::Set() {
    if (!m_szProgramEntry[0]) return FALSE;
    std::vector<CHAR> rest;
    ReadRunLineWithoutProgram(rest);
    std::string strLine = m_szProgramEntry;
    if (rest[0]) strLine += std::string(" ") + rest.data();
    // On the disk before anything marks the restore pending.
    if (!WritePrivateProfileStringA(m_szRunSection, m_szRunKey, strLine.c_str(), m_szWinIni) ||
        !FlushProfileFile(m_szWinIni))
        return FALSE;
    WriteDetectIni(m_szRunSection, m_szRunKey, "1");
    WriteDetectIni(m_szRunSection, FLUSH_KEY, "900");
    BOOL bMarked = WriteProfileStringA(m_szMarkSection, m_szMarkKey, m_szMarkValue);
    WriteDetectIni(m_szMonitorSection, m_szSleepKey, "1");
    WriteDetectIni(m_szMonitorSection, FLUSH_KEY, "1");
    Flush();
    return bMarked && IsRestartMarkSet();
}

void CRestartSettings::Reset() {
    WriteDetectIni(m_szRunSection, FLUSH_KEY, "999");
    WriteDetectIni(m_szMonitorSection, m_szSleepKey, "0");
    WriteDetectIni(m_szMonitorSection, FLUSH_KEY, "0");
    // The monitor is awake before the mark goes: while the mark is there, the next start
    // of the program resets all of it again.
    if (m_szDetectIni[0]) FlushProfileFile(m_szDetectIni);
    std::vector<CHAR> line;
    // A line without the program stays as the user wrote it.
    if (ReadRunLineWithoutProgram(line) > 0)
        WritePrivateProfileStringA(m_szRunSection, m_szRunKey, line.data(), m_szWinIni);
    // The run line and the mark leave WIN.INI in one write.
    WriteProfileStringA(m_szMarkSection, nullptr, nullptr);
    Flush();
}

BOOL CRestartSettings::IsProgramInRunLine() {
    std::vector<CHAR> line;
    return ReadRunLineWithoutProgram(line) > 0;
}

int CRestartSettings::IsRestartMarkSet() {
    CHAR szMark[RESTART_MARK_CHARS] = "";
    GetProfileStringA(m_szMarkSection, m_szMarkKey, "", szMark, sizeof szMark);
    return m_szMarkValue[0] && lstrcmpA(szMark, m_szMarkValue) == 0 ? 1 : 0;
}
