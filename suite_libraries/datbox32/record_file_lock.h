// The machine-wide lock of one record file, held by a thread for a change of the file
// from the moment it reads the records until the new file is in place, so that changes
// from several programs at once all land. A named mutex of the machine whose name comes
// from the file's full path; a thread may take it again while it holds it. A holder that
// ended in the middle leaves the whole old file (changes are renamed into place), so its
// abandoned lock is simply taken over.
#pragma once
#include <win32/types.h>

class CFileManager;

namespace datbox {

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

}  // namespace datbox
