/*
 * Collects output in a temporary file in the destination's folder and renames it over the
 * destination on Commit. An open m_hFile means that the temporary file is still pending: only then
 * are writes accepted, and the destructor deletes it. Callers check IsOpen after construction,
 * write, then call Commit.
 */
#include "replacement_file.h"

#include <cstring>

#include <win32/kernel.h>

// "NAME.$SQ" for "NAME.EXT" or "NAME"; false when there is no such name.
static bool TemporaryNameOf(LPCSTR path, CHAR (&temporary)[MAX_PATH]) {
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    const char* dot = std::strrchr(name, '.');
    // For C:\DATA\PACKED.BIN this is 14, giving C:\DATA\PACKED.$SQ. Dots in folder names don't
    // count, as the search starts at the last component.
    size_t baseLength = dot ? static_cast<size_t>(dot - path) : std::strlen(path);
    static const char kExtension[] = ".$SQ";
    // A destination that itself ends in .$SQ would be its own temporary file. The extension takes
    // 5 bytes with its terminator, so the base may have at most 255 characters.
    if (!*name || (dot && lstrcmpiA(dot, kExtension) == 0) || baseLength + sizeof kExtension > MAX_PATH) return false;
    std::memcpy(temporary, path, baseLength);
    std::memcpy(temporary + baseLength, kExtension, sizeof kExtension);
    return true;
}

ReplacementFile::ReplacementFile(LPCSTR lpszDestination) : m_hFile(INVALID_HANDLE_VALUE) {
    m_szDestination[0] = m_szTemporary[0] = 0;
    if (!lpszDestination || std::strlen(lpszDestination) >= sizeof m_szDestination ||
        !TemporaryNameOf(lpszDestination, m_szTemporary))
        return;
    std::strcpy(m_szDestination, lpszDestination);
    m_hFile = CreateFileA(m_szTemporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
}

// The temporary file is open until Commit has put it in place or given it up.
ReplacementFile::~ReplacementFile() {
    bool pending = IsOpen();
    CloseFile();
    if (pending) DeleteFileA(m_szTemporary);
}

bool ReplacementFile::Write(LPCVOID lpData, DWORD dwBytes) {
    DWORD written = 0;
    return IsOpen() && (dwBytes == 0 || (WriteFile(m_hFile, lpData, dwBytes, &written, nullptr) && written == dwBytes));
}

bool ReplacementFile::WriteAtStart(LPCVOID lpData, DWORD dwBytes) {
    return IsOpen() && SetFilePointer(m_hFile, 0, nullptr, FILE_BEGIN) == 0 && Write(lpData, dwBytes);
}

bool ReplacementFile::Commit() {
    if (!IsOpen() || !FlushFileBuffers(m_hFile)) return false;
    CloseFile();
    // Read before the move, after which the name refers to the new file.
    DWORD oldAttributes = GetFileAttributesA(m_szDestination);
    if (!MoveFileExA(m_szTemporary, m_szDestination, MOVEFILE_REPLACE_EXISTING)) {
        // CloseFile has already cleared m_hFile, so the destructor would no longer delete the
        // temporary file.
        DeleteFileA(m_szTemporary);
        return false;
    }
    if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        SetFileAttributesA(m_szDestination,
                           (oldAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) | FILE_ATTRIBUTE_ARCHIVE);
    return true;
}

void ReplacementFile::CloseFile() {
    if (IsOpen()) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}
