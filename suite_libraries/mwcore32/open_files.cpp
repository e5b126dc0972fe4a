// The handle calls: open files held in a long, their reads, writes and positions, and
// copying a byte range of an open file into a new file.
#include <algorithm>
#include <cstring>

#include <win32/kernel.h>

#include "MwCore32.h"
#include "file_handles.h"
#include "path_text.h"

namespace {

// Wraps Win32 file handles as longs for callers and gives each operation its own failure code. A
// nonzero long from MwCreateFile or MwOpenFile goes to the other calls and ends at MwCloseFile.
// The calls share the handle's file position: reads advance it, and MwCopyFileBytes starts
// wherever it stands.
constexpr DWORD kCopyChunk = 16384;

// ReadFile also succeeds when the file ends early, so the count is compared too: asking for 13
// bytes with 12 left gives false, with the position already moved to the end.
bool ReadExactly(HANDLE hFile, LPVOID lpBuffer, DWORD cbCount) {
    DWORD read = 0;
    return ReadFile(hFile, lpBuffer, cbCount, &read, nullptr) && read == cbCount;
}

// Nothing is written for a count of zero, so lpData may be null then.
bool WriteExactly(HANDLE hFile, LPCVOID lpData, DWORD cbCount) {
    DWORD written = 0;
    return cbCount == 0 || (WriteFile(hFile, lpData, cbCount, &written, nullptr) && written == cbCount);
}

// "NAME.$MW" beside "NAME.EXT": the copy is written there and renamed over the
// destination once complete.
bool TemporaryNameBeside(LPCSTR lpszPath, CHAR (&temporary)[MAX_PATH]) {
    static const char kExtension[] = ".$MW";
    const char* name = LastComponent(lpszPath);
    // The dot is searched in the last component only, so a dot in a directory name is never taken
    // for the extension.
    const char* dot = std::strrchr(name, '.');
    size_t baseLength = dot ? static_cast<size_t>(dot - lpszPath) : std::strlen(lpszPath);
    // sizeof kExtension is 5 with its zero: "C:\DATA\WIN.INI" has a base of 11 and needs 16 bytes.
    if (!*name || baseLength + sizeof kExtension > sizeof temporary) return false;
    std::memcpy(temporary, lpszPath, baseLength);
    std::memcpy(temporary + baseLength, kExtension, sizeof kExtension);
    // A destination that already bears the temporary name is refused, since writing the copy would
    // overwrite it directly.
    return lstrcmpiA(temporary, lpszPath) != 0;
}

bool CopyBytes(HANDLE source, DWORD cbCount, HANDLE destination) {
    BYTE buffer[kCopyChunk];
    while (cbCount > 0) {
        // 40000 bytes go as 16384, 16384 and 7232.
        DWORD chunk = std::min(cbCount, kCopyChunk);
        if (!ReadExactly(source, buffer, chunk) || !WriteExactly(destination, buffer, chunk)) return false;
        cbCount -= chunk;
    }
    return true;
}

}  // namespace

extern "C" long WINAPI MwCreateFile(LPCSTR lpszPath) {
    if (!lpszPath) return 0;
    return LongFromHandle(CreateFileA(lpszPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
}

extern "C" long WINAPI MwOpenFile(LPCSTR lpszPath, int nMode) {
    // Indexed by nMode: 0 reads, 1 writes, 2 does both; the range check below guards the index.
    static const DWORD kAccess[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    if (!lpszPath || nMode < 0 || nMode > 2) return 0;
    return LongFromHandle(CreateFileA(lpszPath, kAccess[nMode], FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// A short read at the end of the file is a success, so callers must look at *lpcbRead, which is
// zero on failure.
extern "C" int WINAPI MwReadFile(long hFile, LPVOID lpBuffer, DWORD cbToRead, LPDWORD lpcbRead) {
    DWORD read = 0;
    if (lpcbRead) *lpcbRead = 0;
    if (!lpBuffer || !ReadFile(HandleFromLong(hFile), lpBuffer, cbToRead, &read, nullptr)) return MW_FILE_READ_FAILED;
    if (lpcbRead) *lpcbRead = read;
    return MW_FILE_OK;
}

// Works from any position, because it seeks to the start itself, and refuses a file larger than
// the buffer before reading a byte.
extern "C" int WINAPI MwReadWholeFile(long hFile, LPVOID lpBuffer, DWORD cbBuffer, LPDWORD lpcbRead) {
    DWORD size = 0;
    if (lpcbRead) *lpcbRead = 0;
    if (!lpBuffer || MwGetOpenFileSize(hFile, &size) != MW_FILE_OK || size > cbBuffer ||
        MwSeekToStart(hFile) != MW_FILE_OK || !ReadExactly(HandleFromLong(hFile), lpBuffer, size))
        return MW_FILE_READ_FAILED;
    if (lpcbRead) *lpcbRead = size;
    return MW_FILE_OK;
}

extern "C" int WINAPI MwGetOpenFileSize(long hFile, LPDWORD lpdwSize) {
    if (!lpdwSize) return MW_FILE_READ_FAILED;
    DWORD size = GetFileSize(HandleFromLong(hFile), nullptr);
    if (size == INVALID_FILE_SIZE) return MW_FILE_READ_FAILED;
    *lpdwSize = size;
    return MW_FILE_OK;
}

extern "C" int WINAPI MwSeekToStart(long hFile) {
    return SetFilePointer(HandleFromLong(hFile), 0, nullptr, FILE_BEGIN) == 0 ? MW_FILE_OK : MW_FILE_SEEK_FAILED;
}

extern "C" int WINAPI MwWriteAt(long hFile, DWORD dwOffset, LPCVOID lpData, DWORD cbData) {
    HANDLE handle = HandleFromLong(hFile);
    // Offsets beyond 2 GB cannot be reached with the 32-bit position of these calls.
    if (static_cast<LONG>(dwOffset) < 0 ||
        SetFilePointer(handle, static_cast<LONG>(dwOffset), nullptr, FILE_BEGIN) != dwOffset)
        return MW_FILE_BAD_HANDLE;
    // Checked after the seek, so a bad handle is reported ahead of missing data.
    if (!lpData && cbData > 0) return MW_FILE_WRITE_FAILED;
    return WriteExactly(handle, lpData, cbData) ? MW_FILE_OK : MW_FILE_WRITE_FAILED;
}

extern "C" int WINAPI MwCloseFile(long hFile) {
    return hFile != 0 && CloseHandle(HandleFromLong(hFile)) ? 1 : 0;
}

// Copies from the current position into a temporary file first, so a short read leaves the old
// destination as it was.
extern "C" int WINAPI MwCopyFileBytes(long hFile, DWORD cbCount, LPCSTR lpszDestination) {
    CHAR temporary[MAX_PATH];
    if (hFile == 0 || !lpszDestination || !TemporaryNameBeside(lpszDestination, temporary)) return 0;
    HANDLE copy = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (copy == INVALID_HANDLE_VALUE) return 0;
    bool copied = CopyBytes(HandleFromLong(hFile), cbCount, copy);
    // The copy was opened without sharing, so it must be closed before it can be renamed or
    // deleted.
    CloseHandle(copy);
    // Read before the move, which replaces the old file and its attributes.
    DWORD oldAttributes = GetFileAttributesA(lpszDestination);
    if (!copied || !MoveFileExA(temporary, lpszDestination, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary);
        return 0;
    }
    // A file written over in place would have kept these.
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & kKept))
        SetFileAttributesA(lpszDestination, (oldAttributes & kKept) | FILE_ATTRIBUTE_ARCHIVE);
    return 1;
}
