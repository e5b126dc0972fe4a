/*
 * Adds a key to the record file: a DWORD at a fixed offset in records of one size. Locate loads
 * and checks the file, then searches it from the start for the key; Remove and UpdateRecord edit
 * the image it filled and store it under one lock, while FindRecord only copies the record out.
 * Adding and walking go straight to CFileManager with the record size filled in.
 */
#include "KeyedRecordFile.h"

#include <cstring>
#include <string>

#include <win32/kernel.h>

#include "RecordFileLock.h"

// A directory (with a trailing backslash, or one that exists) gets the default name.
static std::string RecordFilePath(LPCSTR lpszDirectoryOrPath, LPCSTR lpszDefaultName) {
    // The empty path makes the CFileManager constructor note ERROR_INVALID_NAME.
    if (!lpszDirectoryOrPath || !*lpszDirectoryOrPath) return std::string();
    std::string path = lpszDirectoryOrPath;
    bool endsWithSeparator = path.back() == '\\' || path.back() == '/';
    DWORD attributes = endsWithSeparator ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(lpszDirectoryOrPath);
    bool isDirectory = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    // A path without a trailing separator that is not an existing directory is taken as the file
    // itself: "C:\DATA" stays as it is if there is no such directory, while "C:\DATA\" always gets
    // the default name.
    if (!endsWithSeparator && !isDirectory) return path;
    if (!endsWithSeparator) path += '\\';
    return path + lpszDefaultName;
}

// The path is a temporary string, which is enough because the base constructor copies the name.
CKeyedRecordFile::CKeyedRecordFile(LPCSTR lpszDirectoryOrPath, LPCSTR lpszDefaultName, UINT uRecordSize,
                                   UINT uKeyOffset)
    : CFileManager(RecordFilePath(lpszDirectoryOrPath, lpszDefaultName).c_str()),
      m_uRecordSize(uRecordSize),
      m_uKeyOffset(uKeyOffset) {
}

DWORD CKeyedRecordFile::GetTotalRecords() {
    return GetTotalRecords(m_uRecordSize);
}

int CKeyedRecordFile::RemoveAll() {
    // A damaged file is not emptied either: only Create starts it anew.
    RecordImage image;
    // The image is loaded only to prove the file sound, then an empty one is stored.
    return BeginOperation(true) && LoadRecords(m_uRecordSize, image) && StoreRecords(RecordImage());
}

int CKeyedRecordFile::Remove(DWORD dwObjectID) {
    // Taken before Locate, since the offset is valid only for the image loaded there.
    CRecordFileLock lock(*this);
    RecordImage image;
    long offset = Locate(image, dwObjectID, true);
    if (offset < 0) return 0;
    image.erase(image.begin() + offset, image.begin() + offset + m_uRecordSize);
    return StoreRecords(image);
}

int CKeyedRecordFile::GetFirstRecord(LPVOID lpRecord, DWORD* pdwPos) {
    return GetFirst(lpRecord, m_uRecordSize, pdwPos);
}

int CKeyedRecordFile::GetNextRecord(LPVOID lpRecord, DWORD* pdwPos) {
    return GetNext(lpRecord, m_uRecordSize, pdwPos);
}

// The key is not looked up first, so the caller must supply a new one: Locate stops at the first
// match and would never reach a second record with the same key.
int CKeyedRecordFile::AddRecord(LPCVOID lpRecord) {
    return Write(lpRecord, m_uRecordSize, FILE_END);
}

int CKeyedRecordFile::UpdateRecord(LPCVOID lpRecord) {
    if (!lpRecord) {
        SetErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CRecordFileLock lock(*this);
    RecordImage image;
    // The key comes from the new record itself, so an update cannot change a record's key.
    long offset = Locate(image, KeyOf(lpRecord), true);
    if (offset < 0) return 0;
    std::memcpy(image.data() + offset, lpRecord, m_uRecordSize);
    return StoreRecords(image);
}

// The caller fills in the key beforehand; the whole record is overwritten on success and left
// untouched on failure. No lock is needed for a single read, as changes are renamed into place.
int CKeyedRecordFile::FindRecord(LPVOID lpRecord) {
    if (!lpRecord) {
        SetErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    RecordImage image;
    long offset = Locate(image, KeyOf(lpRecord), false);
    if (offset < 0) return 0;
    std::memcpy(lpRecord, image.data() + offset, m_uRecordSize);
    return 1;
}

// Returns the record's byte offset in the image, 406 for the third of 203 bytes, or -1 with the
// error code set. bWrites demands that the file was opened for writing.
long CKeyedRecordFile::Locate(RecordImage& image, DWORD dwObjectID, bool bWrites) {
    if (!BeginOperation(bWrites) || !LoadRecords(m_uRecordSize, image)) return -1;
    for (size_t offset = 0; offset + m_uRecordSize <= image.size(); offset += m_uRecordSize)
        if (KeyOf(image.data() + offset) == dwObjectID) return static_cast<long>(offset);
    SetErrorCode(ERROR_NOT_FOUND);
    return -1;
}

DWORD CKeyedRecordFile::KeyOf(LPCVOID lpRecord) const {
    DWORD key;
    // Copied bytewise because the key may be unaligned: in tagSNAPCOMPONENTINFO it starts at
    // offset 1.
    std::memcpy(&key, static_cast<const BYTE*>(lpRecord) + m_uKeyOffset, sizeof key);
    return key;
}
