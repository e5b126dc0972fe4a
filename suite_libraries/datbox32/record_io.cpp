#include "record_io.h"

#include <cstring>
#include <new>

#include <win32/kernel.h>

#include "FileManager.h"
#include "RecordFileLock.h"

namespace datbox {

namespace {

// Closes a file handle when it goes out of scope.
class OpenFile {
public:
    explicit OpenFile(HANDLE handle) : m_handle(handle) {}
    ~OpenFile() {
        if (IsOpen()) CloseHandle(m_handle);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Readers share the file with writers of other processes; the writers never change a
// file in place, so a reader sees one version of it. Readers hold the file's lock while
// it is open, since a file open without FILE_SHARE_DELETE cannot be replaced.
HANDLE OpenForReading(LPCSTR path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool SizeOf(const OpenFile& file, DWORD& size, DWORD& error) {
    DWORD high = 0;
    size = GetFileSize(file.Get(), &high);
    if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        error = LastErrorOr(ERROR_CANTREAD);
        return false;
    }
    if (high != 0) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    return true;
}

// "NAME.$$$" for "NAME.EXT" or "NAME", in the same directory.
bool TemporaryNameOf(LPCSTR path, CHAR (&temporary)[MAX_PATH], DWORD& error) {
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    const char* dot = std::strrchr(name, '.');
    size_t baseLength = dot ? static_cast<size_t>(dot - path) : std::strlen(path);
    static const char kExtension[] = ".$$$";
    if (dot && lstrcmpiA(dot, kExtension) == 0) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    if (baseLength + sizeof kExtension > MAX_PATH) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    std::memcpy(temporary, path, baseLength);
    std::memcpy(temporary + baseLength, kExtension, sizeof kExtension);
    return true;
}

}  // namespace

DWORD LastErrorOr(DWORD fallback) {
    DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : fallback;
}

bool ReadWholeRecords(LPCSTR path, UINT recordSize, std::vector<BYTE>& image, DWORD& error) {
    CRecordFileLock lock(path);
    OpenFile file(OpenForReading(path));
    DWORD size = 0;
    if (!file.IsOpen()) {
        error = LastErrorOr(ERROR_CANTOPEN);
        return false;
    }
    if (!SizeOf(file, size, error)) return false;
    if (size % recordSize != 0) {
        error = ERROR_FILE_CORRUPT;
        return false;
    }
    try {
        image.clear();
        image.reserve(static_cast<size_t>(size) + recordSize);
        image.resize(size);
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    DWORD read = 0;
    if (size > 0 && !ReadFile(file.Get(), image.data(), size, &read, nullptr)) {
        error = LastErrorOr(ERROR_CANTREAD);
        return false;
    }
    // Files are replaced, never changed in place, so what was opened is read whole.
    if (read != size) {
        error = ERROR_CANTREAD;
        return false;
    }
    return true;
}

bool ReadRecordAt(LPCSTR path, DWORD pos, UINT recordSize, LPVOID record, DWORD& error) {
    CRecordFileLock lock(path);
    OpenFile file(OpenForReading(path));
    DWORD size = 0;
    if (!file.IsOpen()) {
        error = LastErrorOr(ERROR_CANTOPEN);
        return false;
    }
    if (!SizeOf(file, size, error)) return false;
    if (size % recordSize != 0) {
        error = ERROR_FILE_CORRUPT;
        return false;
    }
    if (static_cast<ULONGLONG>(pos) + recordSize > size) {
        error = ERROR_HANDLE_EOF;
        return false;
    }
    if (SetFilePointer(file.Get(), static_cast<LONG>(pos), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != ERROR_SUCCESS) {
        error = LastErrorOr(ERROR_CANTREAD);
        return false;
    }
    DWORD read = 0;
    if (!ReadFile(file.Get(), record, recordSize, &read, nullptr)) {
        error = LastErrorOr(ERROR_CANTREAD);
        return false;
    }
    if (read != recordSize) {
        error = ERROR_HANDLE_EOF;
        return false;
    }
    return true;
}

bool ReplaceFileContents(LPCSTR path, const std::vector<BYTE>& bytes, DWORD& error) {
    CRecordFileLock lock(path);
    CHAR temporary[MAX_PATH];
    if (!TemporaryNameOf(path, temporary, error)) return false;
    bool written = false;
    {
        // A leftover of a writer that died is simply overwritten.
        OpenFile file(CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsOpen()) {
            error = LastErrorOr(ERROR_CANNOT_MAKE);
            return false;
        }
        DWORD count = 0;
        written =
            bytes.empty() || (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
                              count == bytes.size());
        // On disk before the rename, so that a system crash cannot leave an empty file
        // under the file's name.
        written = written && FlushFileBuffers(file.Get());
        if (!written) error = LastErrorOr(ERROR_DISK_FULL);
    }
    if (written && !MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
        error = LastErrorOr(ERROR_CANTWRITE);
        written = false;
    }
    if (!written) DeleteFileA(temporary);
    return written;
}

}  // namespace datbox
