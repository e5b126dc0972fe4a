// Files by name: existence, size and stamp, deletion, copying, appending, wildcard
// deletion and the search of a file by its name.
#include <cstring>
#include <vector>
#include <string>

#include <win32/kernel.h>

#include "MwCore32.h"
#include "path_text.h"

namespace {

// The directory entry of one file (not a directory); a name with wildcards names none.
bool FindPlainFile(LPCSTR lpszPath, WIN32_FIND_DATAA& data) {
    // A wildcard would make FindFirstFile return whichever entry matches first, so such names are
    // refused before the search.
    if (!lpszPath || !*lpszPath || std::strpbrk(lpszPath, "*?")) return false;
    HANDLE find = FindFirstFileA(lpszPath, &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    // The entry has already been copied into data, so the search can be closed before it is
    // examined.
    FindClose(find);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Copies the rest of `source` to the end of `destination`, in large pieces: the hives
// and backups it copies run to megabytes, and every call costs a system call.
bool CopyRest(HANDLE source, HANDLE destination) {
    constexpr DWORD kPiece = 1 << 20;
    // One megabyte is too much for a default thread stack, so the buffer is on the heap.
    std::vector<BYTE> buffer(kPiece);
    for (;;) {
        DWORD read = 0, written = 0;
        if (!ReadFile(source, buffer.data(), kPiece, &read, nullptr)) return false;
        // A successful read of zero bytes is the end of the file.
        if (read == 0) return true;
        // A short write, as on a full disk, counts as a failure even if the call itself succeeds.
        if (!WriteFile(destination, buffer.data(), read, &written, nullptr) || written != read) return false;
    }
}

// The deepest folder the search descends into; the machine's folders are far shallower.
constexpr int kMaxSearchDepth = 24;

// Looks in the directory itself first, then goes depth-first through its subfolders and stops at
// the first match. The directory must end in a backslash, because names are appended to it
// directly; found is set only on success.
bool FindInTree(const std::string& directory, LPCSTR lpszName, int depth, std::string& found) {
    std::string candidate = directory + lpszName;
    if (MwFileExists(candidate.c_str())) {
        found = candidate;
        return true;
    }
    // Comes after the look at the directory itself, so a caller that starts at the maximum depth
    // searches that one folder and none below it.
    if (depth >= kMaxSearchDepth) return false;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((directory + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool result = false;
    do {
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Following "." or ".." would search the same folders again until the depth limit. Each
        // level keeps its search handle open while it descends.
        if (isFolder && std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
            result = FindInTree(directory + data.cFileName + "\\", lpszName, depth + 1, found);
    } while (!result && FindNextFileA(find, &data));
    FindClose(find);
    return result;
}

std::string WithBackslash(std::string directory) {
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    return directory;
}

}  // namespace

extern "C" int WINAPI MwFileExists(LPCSTR lpszPath) {
    // A directory of that name does not count as a file.
    if (!lpszPath || !*lpszPath) return 0;
    DWORD attributes = GetFileAttributesA(lpszPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? 1 : 0;
}

extern "C" long WINAPI MwGetFileSize(LPCSTR lpszPath) {
    WIN32_FIND_DATAA data;
    // The -1 tells a missing file from an empty one, whose size is 0.
    return FindPlainFile(lpszPath, data) ? static_cast<long>(data.nFileSizeLow) : -1;
}

extern "C" int WINAPI MwGetFileStamp(LPCSTR lpszPath, LPMWFILESTAMP lpStamp) {
    WIN32_FIND_DATAA data;
    FILETIME local;
    // DOS date and time are kept in local time, while the directory entry holds UTC, so the
    // conversion comes first.
    if (!lpStamp || !FindPlainFile(lpszPath, data) || !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) return 0;
    WORD date = 0, time = 0;
    if (!FileTimeToDosDateTime(&local, &date, &time)) return 0;
    // The stamp is filled only after both conversions have succeeded; on failure the caller's
    // structure is untouched.
    lpStamp->wDosTime = time;
    lpStamp->wDosDate = date;
    lpStamp->dwSize = data.nFileSizeLow;
    return 1;
}

extern "C" int WINAPI MwDeleteFile(LPCSTR lpszPath) {
    return lpszPath && DeleteFileA(lpszPath) ? 1 : 0;
}

extern "C" int WINAPI MwCopyFile(LPCSTR lpszDestination, LPCSTR lpszSource) {
    // The destination comes first in this function but second in CopyFileA. FALSE lets an existing
    // destination be overwritten.
    return lpszDestination && lpszSource && CopyFileA(lpszSource, lpszDestination, FALSE) ? 1 : 0;
}

// A failed append cuts the destination back to its old length, so it is never left
// with half a payload.
extern "C" int WINAPI MwAppendFile(LPCSTR lpszDestination, LPCSTR lpszSource) {
    if (!lpszDestination || !lpszSource) return 0;
    HANDLE source = CreateFileA(lpszSource, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE) return 0;
    // The destination must already exist, and no one else may open it for writing while the data
    // is added.
    HANDLE destination = CreateFileA(lpszDestination, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    int result = 0;
    if (destination != INVALID_HANDLE_VALUE) {
        // Moves to the end for writing and at the same time yields the old length, which is needed
        // to undo a failed copy.
        DWORD oldEnd = SetFilePointer(destination, 0, nullptr, FILE_END);
        if (oldEnd != INVALID_SET_FILE_POINTER) {
            result = CopyRest(source, destination) ? 1 : 0;
            // SetEndOfFile cuts at the current position, so it runs only if the move back
            // succeeded. If 1000 bytes had grown to 1500 when the copy failed, the file is cut
            // back to 1000.
            if (!result && SetFilePointer(destination, static_cast<LONG>(oldEnd), nullptr, FILE_BEGIN) == oldEnd)
                SetEndOfFile(destination);
        }
        CloseHandle(destination);
    }
    CloseHandle(source);
    return result;
}

extern "C" int WINAPI MwDeleteMatchingFiles(LPCSTR lpszPattern) {
    if (!lpszPattern || !*lpszPattern) return 0;
    const char* name = LastComponent(lpszPattern);
    // Found entries carry only a name, so the part of the pattern before its last component is
    // kept to build full paths: "C:\TEMP\" from "C:\TEMP\*.TMP".
    std::string directory(lpszPattern, static_cast<size_t>(name - lpszPattern));
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(lpszPattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Nothing to delete counts as success; a missing directory or another error does not.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? 1 : 0;
    }
    int result = 1;
    do {
        // Directories that match are passed over. A file that cannot be deleted makes the result
        // 0, but the remaining files are still tried.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            !DeleteFileA((directory + data.cFileName).c_str()))
            result = 0;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return result;
}

extern "C" int WINAPI MwFindFile(LPCSTR lpszName, LPSTR lpszFullPath, UINT cchFullPath) {
    if (!lpszFullPath || cchFullPath == 0) return 0;
    *lpszFullPath = 0;
    // Only a bare file name is accepted, because it is appended to each folder searched. The
    // result has already been emptied, so a refusal leaves an empty string.
    if (!lpszName || !*lpszName || std::strpbrk(lpszName, "\\/:*?")) return 0;
    CHAR windows[MAX_PATH], system[MAX_PATH];
    // A returned length of at least the buffer's size means that the path did not fit; that folder
    // is then skipped below.
    UINT windowsLength = GetWindowsDirectoryA(windows, sizeof windows);
    UINT systemLength = GetSystemDirectoryA(system, sizeof system);
    std::string found;
    // The two system folders are looked at by themselves, then the whole boot drive.
    bool ok = (windowsLength > 0 && windowsLength < sizeof windows &&
               FindInTree(WithBackslash(windows), lpszName, kMaxSearchDepth, found)) ||
              (systemLength > 0 && systemLength < sizeof system &&
               FindInTree(WithBackslash(system), lpszName, kMaxSearchDepth, found)) ||
              FindInTree(std::string(1, MwDriveLetter(MwGetBootDrive())) + ":\\", lpszName, 0, found);
    // The terminator needs room too: a path of 10 characters requires a buffer of at least 11. A
    // path that does not fit is not cut, and the result stays empty.
    if (!ok || found.size() >= cchFullPath) return 0;
    std::memcpy(lpszFullPath, found.c_str(), found.size() + 1);
    return 1;
}
