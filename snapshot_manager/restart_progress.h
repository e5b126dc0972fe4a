// How far the replay of QVRSTART.DAT got, kept beside it in QVRSTART.PRG of the data
// directory, so that a replay cut short (a kill, a power cut, the restart a record
// causes) resumes where it stopped and repeats nothing that was finished. Records are
// not taken out of QVRSTART.DAT one by one: that rewrote the whole list each time.
//
// The progress counts the records worked off from the list's start; a record whose
// restore restarts Windows is marked begun first, so that its resumption can ask the
// component whether the restore was finished before the restart.
#pragma once
#include <win32/types.h>

class CRestartProgress {
public:
    // The progress of the list in lpszDataDirectory (with its backslash), as last written.
    explicit CRestartProgress(LPCSTR lpszDataDirectory);

    DWORD GetDone() const { return m_dwDone; }
    // Whether record GetDone() was begun and not finished.
    BOOL IsNextBegun() const { return m_bNextBegun; }

    // Each is on the disk when it returns; FALSE when it could not be written.
    BOOL MarkBegun(DWORD dwRecord);
    BOOL MarkDone(DWORD dwRecords);
    // The list starts again from its first record (a new list, or none); FALSE when the
    // old progress could not be removed.
    BOOL Forget();

private:
    BOOL Write(DWORD dwDone, BOOL bNextBegun);

    CHAR m_szFile[MAX_PATH];  // "" when the name does not fit: nothing is kept
    DWORD m_dwDone;
    BOOL m_bNextBegun;
};
