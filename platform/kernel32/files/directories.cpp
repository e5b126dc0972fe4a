// Directories, the current directory, path forms and drives.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <win32/kernel.h>
#include "kernel32/errors/host_errors.h"
#include "kernel32/files/files.h"
#include "kernel32/machine/paths.h"
#include "kernel32/text/text.h"

using namespace w95;

// Copies a result the Win32 way: the length on success, the size needed (with the
// terminator) when the buffer is too small.
static DWORD ReturnPath(const std::string& text, LPSTR buffer, DWORD size) {
    // The test is <= because the terminator needs room too. "C:\WINDOWS" has 10 characters, so a
    // size of 10 copies nothing and returns 11, while a size of 11 copies the text and returns 10.
    // A null buffer takes the same way out whatever the size, so a caller can ask for the size
    // first.
    if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
    CopyToBuffer(text, buffer, size);
    return static_cast<DWORD>(text.size());
}

extern "C" BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    ResolvedPath path;
    if (!ResolveApiPath(lpPathName, path)) return FALSE;
    // A file of that name counts as much as a directory. This test comes before the one for write
    // protection, so a name already present on a CD-ROM drive reports ERROR_ALREADY_EXISTS.
    if (path.exists) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (IsWriteProtected(path.windowsPath)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (mkdir(path.hostPath.c_str(), 0777) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName) {
    ResolvedPath path;
    if (!ResolveExistingPath(lpPathName, path)) return FALSE;
    if (!(DosAttributesOf(path.hostPath) & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    // A drive's root, such as "C:\", is three characters long, so the length test keeps roots from
    // being removed.
    if (path.windowsPath.size() <= 3 || IsWriteProtected(path.windowsPath)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The host's rmdir takes only an empty directory, so no check for remaining entries is needed
    // before it.
    if (rmdir(path.hostPath.c_str()) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    return ReturnPath(CurrentDirectory(), lpBuffer, nBufferLength);
}

extern "C" BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName) {
    ResolvedPath path;
    if (!ResolveExistingPath(lpPathName, path)) return FALSE;
    if (!(DosAttributesOf(path.hostPath) & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    // The Windows form of the path is stored, because that is the form GetCurrentDirectoryA
    // returns and GetFullPathNameA completes relative names with.
    SetCurrentDirectoryPath(path.windowsPath);
    return TRUE;
}

extern "C" DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
    auto machine = Machine::Current();
    std::string full;
    DWORD error = 0;
    if (!lpFileName || !machine) {
        SetLastError(lpFileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Normalize completes a relative name from the current directory and reports its failure
    // through `error`, which has to be passed on to the last error here.
    if (!machine->Normalize(lpFileName, CurrentDirectory(), full, error, true)) {
        SetLastError(error);
        return 0;
    }
    DWORD result = ReturnPath(full, lpBuffer, nBufferLength);
    if (lpFilePart) {
        // The file part points into the caller's own buffer, so it is set only when the result
        // shows that the text fitted and something follows the last backslash. For "C:\A\B.TXT"
        // the backslash is at 4 and the pointer is lpBuffer + 5; for "C:\A\" it is null.
        size_t slash = full.rfind('\\');
        *lpFilePart = (result < nBufferLength && slash + 1 < full.size()) ? lpBuffer + slash + 1 : nullptr;
    }
    return result;
}

extern "C" DWORD WINAPI GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
    ResolvedPath path;
    if (!ResolveExistingPath(lpszLongPath, path)) return 0;
    return ReturnPath(Machine::Current()->ShortPathOf(path), lpszShortPath, cchBuffer);
}

extern "C" UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
    auto machine = Machine::Current();
    // Without a machine the usual directory name answers, so the result is a usable path either
    // way.
    return ReturnPath(machine ? machine->WindowsDir() : "C:\\WINDOWS", lpBuffer, uSize);
}

extern "C" UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
    auto machine = Machine::Current();
    return ReturnPath((machine ? machine->WindowsDir() : "C:\\WINDOWS") + "\\SYSTEM", lpBuffer, uSize);
}

extern "C" DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    auto machine = Machine::Current();
    // Unlike the two directories above, this path ends in a backslash, so callers can append a
    // file name directly.
    return ReturnPath((machine ? machine->WindowsDir() : "C:\\WINDOWS") + "\\TEMP\\", lpBuffer, nBufferLength);
}

extern "C" UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName) {
    auto machine = Machine::Current();
    if (!machine) return DRIVE_NO_ROOT_DIR;
    // A null root means the drive of the current directory: "C:\GAMES" gives "C:\".
    std::string root = lpRootPathName ? lpRootPathName : CurrentDirectory().substr(0, 3);
    // Only the letter and the colon count, so "C:" is enough, while a name without a drive has no
    // root.
    if (root.size() < 2 || root[1] != ':') return DRIVE_NO_ROOT_DIR;
    return machine->DriveType(root[0]);
}

extern "C" DWORD WINAPI GetLogicalDrives(void) {
    auto machine = Machine::Current();
    // Bit 0 stands for A:, bit 1 for B: and so on; a machine with C: and D: gives 4 + 8 = 12.
    // Without a machine the mask stays 0.
    DWORD mask = 0;
    if (machine)
        for (const auto& drive : machine->Drives()) mask |= 1u << (drive.letter - 'A');
    return mask;
}

extern "C" UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string directory = lpPathName;
    // An empty directory gets no backslash, which would turn the relative name into one at the
    // root.
    if (!directory.empty() && directory.back() != '\\') directory += '\\';
    std::string prefix = lpPrefixString ? std::string(lpPrefixString).substr(0, 3) : "";
    // A number from the caller is used as it is. Otherwise the process id and the tick count are
    // mixed, so that processes are likely to start their search at different numbers.
    UINT unique = uUnique ? uUnique : (static_cast<UINT>(getpid()) ^ GetTickCount()) & 0xFFFF;
    // The 0x10000 rounds with wrap-around try each 16-bit number once; 0 is passed over because a
    // return of 0 means failure.
    for (int attempt = 0; attempt < 0x10000; ++attempt, unique = (unique + 1) & 0xFFFF) {
        if (unique == 0) continue;
        char name[16];
        std::snprintf(name, sizeof name, "%X.TMP", unique & 0xFFFF);
        std::string candidate = directory + prefix + name;
        // The caller's buffer is taken to hold MAX_PATH characters including the terminator, so a
        // name of exactly MAX_PATH is already too long.
        if (candidate.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        // With a number given, the name is only composed: no file is created and none is looked
        // for.
        if (uUnique) {
            CopyToBuffer(candidate, lpTempFileName, MAX_PATH);
            return uUnique;
        }
        // CREATE_NEW tests and creates in one step, so two callers cannot both get the same name.
        // The empty file stays behind to hold the name.
        HANDLE file =
            CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            CopyToBuffer(candidate, lpTempFileName, MAX_PATH);
            return unique;
        }
        // Only a taken name is worth another number. Other failures would repeat, so they end the
        // search with the last error CreateFileA left.
        if (GetLastError() != ERROR_FILE_EXISTS) return 0;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
