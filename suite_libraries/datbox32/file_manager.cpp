/*
 * Keeps a file of fixed-size records without holding it open: Create and Open only test access and
 * set m_nOpenMode, which BeginOperation checks before a record operation. A change loads the
 * complete file into a RecordImage, edits it in memory and hands it to StoreRecords, under the
 * machine-wide lock in Write and Remove. GetFirst loads an image that GetNext then walks, so a
 * listing stays consistent while other programs change the file. Derived classes tighten
 * IsRecordSound, and one unsound record makes the whole load fail.
 */
#include "FileManager.h"

#include <cstring>

#include <win32/kernel.h>

#include "RecordFileLock.h"
#include "record_io.h"

// A constructor has no result, so a bad name is kept in m_dwNameError and reported by Create, Open
// and IsFileExist. A name must leave room for its terminating zero.
CFileManager::CFileManager(LPCSTR lpszFileName)
    : m_dwNameError(0), m_nOpenMode(-1), m_dwErrorCode(0), m_uWalkRecordSize(0) {
    m_szFileName[0] = 0;
    size_t length = lpszFileName ? std::strlen(lpszFileName) : 0;
    if (length == 0)
        m_dwNameError = ERROR_INVALID_NAME;
    else if (length >= sizeof m_szFileName)
        m_dwNameError = ERROR_FILENAME_EXCED_RANGE;
    else
        std::memcpy(m_szFileName, lpszFileName, length + 1);
}

CFileManager::~CFileManager() = default;

static bool IsKnownMode(int nMode) {
    return nMode == CFileManager::MODE_READ || nMode == CFileManager::MODE_READWRITE;
}

// An existing file is emptied, since an empty image replaces its contents. The object counts as
// open only if that succeeded.
int CFileManager::Create(int nMode) {
    m_dwErrorCode = 0;
    m_nOpenMode = -1;
    if (!IsKnownMode(nMode))
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
    else if (m_dwNameError)
        m_dwErrorCode = m_dwNameError;
    else if (StoreRecords(RecordImage()))
        m_nOpenMode = nMode;
    return m_nOpenMode >= 0;
}

int CFileManager::Open(int nMode) {
    m_dwErrorCode = 0;
    m_nOpenMode = -1;
    if (!IsKnownMode(nMode)) {
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
        return 0;
    }
    if (m_dwNameError) {
        m_dwErrorCode = m_dwNameError;
        return 0;
    }
    DWORD access = GENERIC_READ | (nMode == MODE_READWRITE ? GENERIC_WRITE : 0);
    // The handle only proves that the file exists and grants the access. Kept open without
    // FILE_SHARE_DELETE, it would stand in the way of renaming a new file into place.
    HANDLE file = CreateFileA(m_szFileName, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_dwErrorCode = datbox::LastErrorOr(ERROR_CANTOPEN);
        return 0;
    }
    CloseHandle(file);
    m_nOpenMode = nMode;
    return 1;
}

int CFileManager::IsFileExist() {
    m_dwErrorCode = m_dwNameError;
    if (m_dwNameError) return 0;
    DWORD attributes = GetFileAttributesA(m_szFileName);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        m_dwErrorCode = datbox::LastErrorOr(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // A directory of that name does not count as the file.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        m_dwErrorCode = ERROR_FILE_NOT_FOUND;
        return 0;
    }
    return 1;
}

void CFileManager::Close() {
    m_nOpenMode = -1;
}

LPSTR CFileManager::GetFileName(LPSTR lpBuffer, UINT uSize) {
    // A longer name is cut to uSize - 1 characters and still ends in a zero.
    if (lpBuffer && uSize > 0) lstrcpynA(lpBuffer, m_szFileName, static_cast<int>(uSize));
    return lpBuffer;
}

DWORD CFileManager::GetTotalRecords(UINT uRecordSize) {
    if (!BeginOperation(false)) return 0;
    if (uRecordSize == 0) {
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
        return 0;
    }
    // Counted from the records themselves, so that a damaged file counts none.
    RecordImage image;
    if (!LoadRecords(uRecordSize, image)) return 0;
    return static_cast<DWORD>(image.size() / uRecordSize);
}

int CFileManager::Write(LPCVOID lpRecord, UINT uRecordSize, DWORD dwMoveMethod) {
    if (!BeginOperation(true)) return 0;
    // Records can only be appended; FILE_END is the one accepted method.
    if (!lpRecord || uRecordSize == 0 || dwMoveMethod != FILE_END) {
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
        return 0;
    }
    // Held from the load to the store; otherwise two programs could add to the same old image and
    // the later store would drop the other's record.
    CRecordFileLock lock(*this);
    RecordImage image;
    if (!LoadRecords(uRecordSize, image)) return 0;
    const auto* bytes = static_cast<const BYTE*>(lpRecord);
    image.insert(image.end(), bytes, bytes + uRecordSize);
    return StoreRecords(image);
}

int CFileManager::GetFirst(LPVOID lpRecord, UINT uRecordSize, DWORD* pdwPos) {
    // Zero means that no walk is loaded. It is set before anything can fail, so GetNext never uses
    // a half-loaded or unsound image.
    m_uWalkRecordSize = 0;
    if (!BeginOperation(false)) return 0;
    if (!lpRecord || uRecordSize == 0 || !pdwPos) {
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
        return 0;
    }
    if (!LoadRecords(uRecordSize, m_walk)) return 0;
    m_uWalkRecordSize = uRecordSize;
    *pdwPos = 0;
    return GetNext(lpRecord, uRecordSize, pdwPos);
}

int CFileManager::GetNext(LPVOID lpRecord, UINT uRecordSize, DWORD* pdwPos) {
    if (!BeginOperation(false)) return 0;
    if (!lpRecord || uRecordSize == 0 || !pdwPos) {
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
        return 0;
    }
    // An image loaded for this record size is walked in memory. Without one, as after a change
    // made through this object, the record is read from the file at *pdwPos and checked on its
    // own.
    if (uRecordSize == m_uWalkRecordSize) {
        // The position must lie on a record boundary with a full record behind it. Three records
        // of 203 bytes end at 609, where 609 + 203 exceeds the size and the walk reports
        // ERROR_HANDLE_EOF.
        if (*pdwPos % uRecordSize != 0 || *pdwPos + uRecordSize > m_walk.size()) {
            m_dwErrorCode = ERROR_HANDLE_EOF;
            return 0;
        }
        std::memcpy(lpRecord, m_walk.data() + *pdwPos, uRecordSize);
    } else if (!datbox::ReadRecordAt(m_szFileName, *pdwPos, uRecordSize, lpRecord, m_dwErrorCode)) {
        return 0;
    } else if (!IsRecordSound(static_cast<const BYTE*>(lpRecord), uRecordSize)) {
        // The caller's buffer already holds the rejected bytes here, but *pdwPos has not moved.
        m_dwErrorCode = ERROR_FILE_CORRUPT;
        return 0;
    }
    *pdwPos += uRecordSize;
    return 1;
}

int CFileManager::Remove(DWORD dwPos, UINT uRecordSize) {
    if (!BeginOperation(true)) return 0;
    // dwPos is the position after the record, as GetNext leaves it. With 203-byte records, 406
    // removes bytes 203 to 405, the second record; 0 has no record before it and is refused.
    if (uRecordSize == 0 || dwPos < uRecordSize || dwPos % uRecordSize != 0) {
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
        return 0;
    }
    CRecordFileLock lock(*this);
    RecordImage image;
    if (!LoadRecords(uRecordSize, image)) return 0;
    if (dwPos > image.size()) {
        m_dwErrorCode = ERROR_HANDLE_EOF;
        return 0;
    }
    image.erase(image.begin() + (dwPos - uRecordSize), image.begin() + dwPos);
    return StoreRecords(image);
}

// Also clears the error of the previous operation, so it has to come before any step that sets
// one.
bool CFileManager::BeginOperation(bool bWrites) {
    m_dwErrorCode = 0;
    if (m_nOpenMode < 0)
        m_dwErrorCode = ERROR_INVALID_HANDLE;
    else if (bWrites && m_nOpenMode != MODE_READWRITE)
        m_dwErrorCode = ERROR_ACCESS_DENIED;
    return m_dwErrorCode == 0;
}

// On failure the image may already be filled, so callers must not use it after a false result.
bool CFileManager::LoadRecords(UINT uRecordSize, RecordImage& image) {
    if (!datbox::ReadWholeRecords(m_szFileName, uRecordSize, image, m_dwErrorCode)) return false;
    for (size_t offset = 0; offset < image.size(); offset += uRecordSize) {
        if (!IsRecordSound(image.data() + offset, uRecordSize)) {
            m_dwErrorCode = ERROR_FILE_CORRUPT;
            return false;
        }
    }
    return true;
}

// Accepts any record; a derived class overrides it to reject damaged ones.
bool CFileManager::IsRecordSound(const BYTE*, UINT) const {
    return true;
}

// The walk is dropped before the file is replaced, so even a failed store ends it. An image
// derived from the file's records is only current if the lock was held since they were loaded.
bool CFileManager::StoreRecords(const RecordImage& image) {
    m_uWalkRecordSize = 0;  // a walk after a change starts again with GetFirst
    return datbox::ReplaceFileContents(m_szFileName, image, m_dwErrorCode);
}
