/*
 * Hands out IDs and keeps limits from a small file of control records, one per tag. The file is
 * opened only for the length of an operation: ReadControl fetches a record by its tag, the caller
 * changes a field, and WriteControl puts the whole record back. Failures mostly pass through Fail,
 * which copies the file's error into m_dwErrorCode and closes it, so a result of 0 has to be read
 * together with that code.
 */
#include "ControlObjectManager.h"

#include "RecordFileLock.h"

// The COMP counter starts at 9 because object IDs 1 to 8 are built in.
static const tagCONTROLINFO kDefaultControls[] = {
    {CONTROL_TAG_SHOT, 1, 10, 0},
    {CONTROL_TAG_SCOU, 0, 100, 30},
    {CONTROL_TAG_REST, 0, 0, 0},
    {CONTROL_TAG_COMP, 9, 0, 0},
};

CControlObjectManager::CControlObjectManager(LPCSTR lpszDataDirectory) : m_file(lpszDataDirectory), m_dwErrorCode(0) {
}

// The counter is read and written back under the file's lock, so that two programs
// taking an ID at once get two.
DWORD CControlObjectManager::GenerateNewID(DWORD dwTag) {
    CRecordFileLock lock(m_file);
    tagCONTROLINFO control;
    if (!ReadControl(dwTag, control)) return 0;
    DWORD dwID = control.dwNextID;
    // Zero is the failure result, so it can never be given out as an ID. CONTROL_MAX_ID itself is
    // still handed out; the counter then stands one above it and the next call ends here.
    if (dwID == 0 || dwID > CONTROL_MAX_ID) {
        m_dwErrorCode = ERROR_ARITHMETIC_OVERFLOW;
        return 0;
    }
    control.dwNextID = dwID + 1;
    // The ID counts only once the raised counter is stored: with 9 in the file, 10 is written and
    // 9 returned.
    return WriteControl(control) ? dwID : 0;
}

DWORD CControlObjectManager::GetFrequency(DWORD dwTag) {
    tagCONTROLINFO control;
    return ReadControl(dwTag, control) ? control.dwFrequency : 0;
}

DWORD CControlObjectManager::GetEndNo(DWORD dwTag) {
    tagCONTROLINFO control;
    return ReadControl(dwTag, control) ? control.dwEndNo : 0;
}

int CControlObjectManager::SetEndNo(DWORD dwTag, DWORD dwValue) {
    // The whole record is written back, so without the lock an ID taken meanwhile by another
    // program would be undone by the old counter.
    CRecordFileLock lock(m_file);
    tagCONTROLINFO control;
    if (!ReadControl(dwTag, control)) return 0;
    control.dwEndNo = dwValue;
    return WriteControl(control);
}

int CControlObjectManager::IsFileExist() {
    int exists = m_file.IsFileExist();
    m_dwErrorCode = m_file.GetErrorCode();
    return exists;
}

int CControlObjectManager::IsControlFileEmpty() {
    m_dwErrorCode = 0;
    // A missing file counts as empty, without an error. A file that cannot be read gives 0, like
    // one with records, and only the error code tells them apart.
    if (!m_file.IsFileExist()) return 1;
    if (!m_file.Open(CFileManager::MODE_READ)) return Fail();
    DWORD count = m_file.GetTotalRecords();
    m_dwErrorCode = m_file.GetErrorCode();
    m_file.Close();
    return m_dwErrorCode == 0 && count == 0;
}

int CControlObjectManager::CreateFileA() {
    // An existing control file is replaced by an empty one, and its counters are lost.
    int created = m_file.Create(CFileManager::MODE_READWRITE);
    m_dwErrorCode = m_file.GetErrorCode();
    m_file.Close();
    return created;
}

int CControlObjectManager::CreateControlRecords() {
    m_dwErrorCode = 0;
    bool opened =
        m_file.IsFileExist() ? m_file.Open(CFileManager::MODE_READWRITE) : m_file.Create(CFileManager::MODE_READWRITE);
    if (!opened) return Fail();
    for (const tagCONTROLINFO& defaults : kDefaultControls) {
        tagCONTROLINFO existing = {defaults.dwTag, 0, 0, 0};
        if (m_file.GetObjectInfo(&existing)) continue;
        // Only a record that is really absent is added. Another error, such as a damaged file,
        // stops the work, and counters already present keep their values.
        if (m_file.GetErrorCode() != ERROR_NOT_FOUND || !m_file.Add(&defaults)) return Fail();
    }
    m_file.Close();
    return 1;
}

int CControlObjectManager::ReadControl(DWORD dwTag, tagCONTROLINFO& record) {
    m_dwErrorCode = 0;
    // The tag is filled in first because GetObjectInfo searches by the key inside the record it is
    // given.
    record = {dwTag, 0, 0, 0};
    if (!m_file.Open(CFileManager::MODE_READ) || !m_file.GetObjectInfo(&record)) return Fail();
    m_file.Close();
    return 1;
}

int CControlObjectManager::WriteControl(const tagCONTROLINFO& record) {
    if (!m_file.Open(CFileManager::MODE_READWRITE) || !m_file.Update(&record)) return Fail();
    m_file.Close();
    return 1;
}

// Takes over the control file's error and closes it.
int CControlObjectManager::Fail() {
    m_dwErrorCode = m_file.GetErrorCode();
    m_file.Close();
    return 0;
}
