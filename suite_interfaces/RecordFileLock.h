// DATBOX32: the machine-wide lock of one record file. A change of the file holds it from
// reading the records until the new file is in place, so that changes from several
// programs at once all land; a caller whose change spans several operations (read the
// list, then add to it) holds it around them. A named mutex of the machine whose name
// comes from the file's full path; a thread may take it again while it holds it. A
// holder that ended in the middle leaves the whole old file (changes are renamed into
// place), so its abandoned lock is simply taken over.
#pragma once
#include <win32/types.h>

class CFileManager;

class CRecordFileLock {
public:
    explicit CRecordFileLock(LPCSTR lpszFileName);
    explicit CRecordFileLock(CFileManager& file);
    ~CRecordFileLock();
    CRecordFileLock(const CRecordFileLock&) = delete;
    CRecordFileLock& operator=(const CRecordFileLock&) = delete;

private:
    void Take(LPCSTR lpszFileName);

    HANDLE m_hMutex = nullptr;
    BOOL m_bHeld = FALSE;
};
