// The settings that carry a restore across a restart of Windows: the snapshot program at
// the head of WIN.INI's run line, the restart mark in WIN.INI, and DETECT.INI's entries
// that keep the monitor asleep meanwhile. Section and key names come from QVXDLL32's
// string table; files are named by their short paths.
#pragma once
#include <vector>

#include <win32/types.h>

class CMessageString;

#define RESTART_TEXT_CHARS 64

class CRestartSettings {
public:
    // lpszProgramDirectory holds the snapshot program and DETECT.INI; "" when unknown,
    // and then the run line names the program alone and DETECT.INI is not written.
    CRestartSettings(CMessageString& strings, LPCSTR lpszProgramDirectory);

    // The run line starts the snapshot program once, before the entries it had, however
    // long it is; then the marks are set. FALSE when the run line or the mark could not
    // be written: a restore must not go on that nothing would finish.
    BOOL Set();
    // The run line keeps its other entries, in their order; the mark goes.
    void Reset();
    int IsRestartMarkSet();
    // Whether the run line starts the snapshot program.
    BOOL IsProgramInRunLine();

private:
    // The whole run line without any entry of the snapshot program (a terminated text),
    // and how many entries there were.
    int ReadRunLineWithoutProgram(std::vector<CHAR>& line);
    void WriteDetectIni(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue);
    void Flush();

    CHAR m_szProgram[RESTART_TEXT_CHARS];
    CHAR m_szRunSection[RESTART_TEXT_CHARS];
    CHAR m_szRunKey[RESTART_TEXT_CHARS];
    CHAR m_szMarkSection[RESTART_TEXT_CHARS];
    CHAR m_szMarkKey[RESTART_TEXT_CHARS];
    CHAR m_szMarkValue[RESTART_TEXT_CHARS];
    CHAR m_szMonitorSection[RESTART_TEXT_CHARS];
    CHAR m_szSleepKey[RESTART_TEXT_CHARS];
    CHAR m_szProgramEntry[MAX_PATH];  // short program directory + program
    CHAR m_szWinIni[MAX_PATH];
    CHAR m_szDetectIni[MAX_PATH];  // "" when the program directory is unknown
};
