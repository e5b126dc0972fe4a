// File handles over host descriptors.
#include "kernel32/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include <win32/kernel.h>
#include "host/replacement_file.h"
#include "kernel32/errors/host_errors.h"
#include "kernel32/files/devices.h"
#include "kernel32/machine/paths.h"
#include "kernel32/profile/profile_cache.h"

namespace w95 {

FileObject::~FileObject() {
    // The object owns the descriptor, which therefore stays open until the last shared pointer to
    // the object is gone.
    close(fd);
}

static bool IsCdromPath(const std::string& windowsPath) {
    auto machine = Machine::Current();
    // The drive letter is the first character, so an empty path must be ruled out before it is
    // read. Without a machine no path counts as CD-ROM.
    return machine && !windowsPath.empty() && machine->DriveType(windowsPath[0]) == DRIVE_CDROM;
}

bool IsWriteProtected(const std::string& windowsPath) {
    // This concerns the drive only; a file's own read-only attribute is a separate check that
    // callers make through DosAttributesOf.
    return IsCdromPath(windowsPath);
}

// Copies the bytes and times of the open file `in` over the file at `targetHostPath`
// in one step, so that a failed copy never leaves half a file under the target's name.
static bool CopyOver(int in, const std::string& targetHostPath, int& error) {
    std::optional<host::ReplacementFile> out = host::ReplacementFile::Begin(targetHostPath, error);
    if (!out) return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = read(in, buffer.data(), buffer.size());
        // A signal can interrupt the read before any byte arrives; that is no error, so the read
        // is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0) break;
        if (!out->Write(std::string_view(buffer.data(), static_cast<size_t>(n)), error)) return false;
    }
    struct stat st;
    if (fstat(in, &st) != 0) {
        error = errno;
        return false;
    }
    // The times are set after the last write, which would change them again, and before Commit, so
    // the file already carries them when it takes the target's name.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (futimens(out->Descriptor(), times) != 0) {
        error = errno;
        return false;
    }
    return out->Commit(error);
}

}  // namespace w95

using namespace w95;

// What an open with this access and disposition does to the file, for its sharing.
static uint32_t UsesOf(DWORD desiredAccess, bool truncates) {
    uint32_t uses = 0;
    if (desiredAccess & GENERIC_READ) uses |= kFileRead;
    // Emptying a file changes it even when only reading was asked for, so it counts as writing.
    // Access 0 without truncation gives no uses at all.
    if ((desiredAccess & GENERIC_WRITE) || truncates) uses |= kFileWrite;
    return uses;
}

extern "C" HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                                     DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
    // Device names are taken out first, as they do not go through the path rules for files.
    if (IsDeviceName(lpFileName)) return OpenDevice(lpFileName, dwFlagsAndAttributes);
    ResolvedPath path;
    if (!ResolveApiPath(lpFileName, path)) return INVALID_HANDLE_VALUE;
    bool wantsWrite = (dwDesiredAccess & GENERIC_WRITE) != 0;
    // This value means something only once the range check below has passed, and it is not used
    // before then.
    bool creates = dwCreationDisposition != OPEN_EXISTING && dwCreationDisposition != TRUNCATE_EXISTING;
    if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (path.exists) {
        if (path.isDirectory) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        if (dwCreationDisposition == CREATE_NEW) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        bool truncates = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
        // Truncating needs the same permission as writing, so CREATE_ALWAYS with GENERIC_READ
        // alone is still refused on a read-only file.
        if ((wantsWrite || truncates) &&
            (IsWriteProtected(path.windowsPath) || (DosAttributesOf(path.hostPath) & FILE_ATTRIBUTE_READONLY))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
    } else {
        if (!creates) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        if (IsWriteProtected(path.windowsPath)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
    }

    // O_CLOEXEC keeps the descriptor from leaking into programs this process starts.
    int flags = O_CLOEXEC;
    if (wantsWrite && (dwDesiredAccess & GENERIC_READ))
        flags |= O_RDWR;
    else if (wantsWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
    }
    // ftruncate below needs a writable descriptor, so a read-only open that truncates is widened
    // to O_RDWR. The handle gains nothing: FileObject keeps the access asked for, and WriteFile
    // checks that.
    if ((flags & O_TRUNC) && !wantsWrite) flags = (flags & ~O_ACCMODE) | O_RDWR;
    // An existing file is emptied only once its other opens have let this one in.
    bool empties = (flags & O_TRUNC) != 0;
    int fd = open(path.hostPath.c_str(), flags & ~O_TRUNC, 0666);
    if (fd < 0) {
        // EEXIST can still come up when someone creates the file after the path was resolved.
        // GetTempFileNameA needs exactly ERROR_FILE_EXISTS here to go on to its next number.
        SetLastErrorFromErrno({{EEXIST, ERROR_FILE_EXISTS}});
        return INVALID_HANDLE_VALUE;
    }
    // From here on the object owns the descriptor, so the error returns below close it without an
    // explicit call.
    auto file = std::make_shared<FileObject>(fd, path.hostPath, dwDesiredAccess);
    uint32_t uses = UsesOf(dwDesiredAccess, empties);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    // The status comes from the open descriptor, so sharing is settled for the file really opened,
    // even if the name has since changed hands. An open with no uses takes no part in sharing.
    if (uses) {
        DWORD error = ERROR_SUCCESS;
        file->sharing = SharedOpen::Enter(st, uses, dwShareMode, error);
        if (!file->sharing) {
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
    }
    // By now sharing has been granted; a refused open has returned above with the contents
    // untouched.
    if (empties && ftruncate(fd, 0) != 0) {
        SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    // Attributes are set only on a file that was absent when the path was resolved. Setting them
    // after the open lets this handle write to a file it creates as read-only.
    if (!path.exists) {
        DWORD attributes = dwFlagsAndAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                   FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
        SetDosAttributes(path.hostPath, attributes | FILE_ATTRIBUTE_ARCHIVE);
    }
    HANDLE handle = AddHandle(file);
    bool reportExisting =
        path.exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
    // The last error is set on success too: ERROR_ALREADY_EXISTS is how the caller learns that
    // CREATE_ALWAYS or OPEN_ALWAYS found a file. It comes last so that no earlier call can
    // overwrite it.
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// The shared pointer keeps the object, and so its descriptor, alive for the whole call, even if
// another thread closes the handle meanwhile. On failure the last error is already set.
static std::shared_ptr<FileObject> FileOf(HANDLE handle) {
    auto file = HandleObject<FileObject>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

extern "C" BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                                LPOVERLAPPED) {
    // The count is cleared first, so every failure below leaves it at 0.
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    auto file = FileOf(hFile);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_READ)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD total = 0;
    auto* out = static_cast<char*>(lpBuffer);
    // The host may return fewer bytes than asked, so reading goes on until the request is filled
    // or the file ends. With 30 bytes left, a request for 100 succeeds with 30, and the next one
    // succeeds with 0, which is how callers see the end.
    while (total < nNumberOfBytesToRead) {
        ssize_t n = read(file->fd, out + total, nNumberOfBytesToRead - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastErrorFromErrno();
            return FALSE;
        }
        if (n == 0) break;
        total += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
    return TRUE;
}

extern "C" BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                 LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED) {
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    auto file = FileOf(hFile);
    if (!file) return FALSE;
    // The descriptor alone cannot decide this, since CreateFileA may have opened it for writing
    // just to empty the file.
    if (!(file->access & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD total = 0;
    const auto* in = static_cast<const char*>(lpBuffer);
    while (total < nNumberOfBytesToWrite) {
        ssize_t n = write(file->fd, in + total, nNumberOfBytesToWrite - total);
        if (n < 0 && errno == EINTR) continue;
        // Earlier rounds may already have written something, so the count reports those bytes even
        // though the call fails.
        if (n < 0) {
            SetLastErrorFromErrno();
            if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
    return TRUE;
}

extern "C" DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                       DWORD dwMoveMethod) {
    auto file = FileOf(hFile);
    if (!file) return INVALID_SET_FILE_POINTER;
    // With a high half the two parts form one signed 64-bit distance, and the low part must be
    // widened unsigned. A low part of -1 with a high part of 0 means 4294967295; without a high
    // part it means -1.
    int64_t distance =
        lpDistanceToMoveHigh
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                   static_cast<uint32_t>(lDistanceToMove))
            : lDistanceToMove;
    int whence = dwMoveMethod == FILE_BEGIN     ? SEEK_SET
                 : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
                 : dwMoveMethod == FILE_END     ? SEEK_END
                                                : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The position stays where it was when the move would go before the file's start.
    off_t position = whence == SEEK_SET ? distance : -1;
    // For the other two origins the target is worked out before the final move, so that a negative
    // one can be told apart from other failures.
    if (whence != SEEK_SET) {
        off_t current = lseek(file->fd, 0, SEEK_CUR);
        // Finding the end moves the file position, so the old one is put back if the target is
        // negative. At position 10 in a file of 100 bytes, FILE_END with -200 gives -100: the
        // position returns to 10 and ERROR_NEGATIVE_SEEK follows.
        off_t base = whence == SEEK_CUR || current < 0 ? current : lseek(file->fd, 0, SEEK_END);
        if (base < 0 || (base + distance < 0 && lseek(file->fd, current, SEEK_SET) < 0)) {
            SetLastErrorFromErrno();
            return INVALID_SET_FILE_POINTER;
        }
        position = base + distance;
    }
    if (position < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // A position past the end is accepted, and the file does not grow until something is written
    // there or SetEndOfFile is called.
    position = lseek(file->fd, position, SEEK_SET);
    if (position < 0) {
        SetLastErrorFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, as at 0x1FFFFFFFF. Only
    // the cleared last error tells the caller that this is no failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position & 0xFFFFFFFF);
}

extern "C" BOOL WINAPI SetEndOfFile(HANDLE hFile) {
    auto file = FileOf(hFile);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    off_t position = lseek(file->fd, 0, SEEK_CUR);
    // ftruncate works both ways: it cuts the file at the current position, or extends it with zero
    // bytes when the position lies past the end.
    if (position < 0 || ftruncate(file->fd, position) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    auto file = FileOf(hFile);
    struct stat st;
    if (!file || fstat(file->fd, &st) != 0) {
        // For a bad handle FileOf has already set the error, and errno would have nothing to do
        // with it.
        if (file) SetLastErrorFromErrno();
        return INVALID_FILE_SIZE;
    }
    if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    // A size whose low half is 0xFFFFFFFF looks like INVALID_FILE_SIZE, so the last error must be
    // cleared to tell them apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(st.st_size & 0xFFFFFFFF);
}

extern "C" BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
    auto file = FileOf(hFile);
    if (!file) return FALSE;
    // fsync waits until the host has passed the data on to the storage device, so this call can be
    // slow.
    if (fsync(file->fd) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION info) {
    auto file = FileOf(hFile);
    struct stat st;
    if (!file || !info || fstat(file->fd, &st) != 0) {
        // errno is meaningful only if fstat ran, and a null info stops the condition before it
        // does.
        if (file) SetLastError(info ? ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *info = {};
    info->dwFileAttributes = DosAttributesOf(file->hostPath);
    info->ftLastWriteTime = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    info->ftCreationTime = info->ftLastWriteTime;
    info->ftLastAccessTime = FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    // The device number and the inode together identify the file, so callers can compare them to
    // see whether two handles refer to the same one.
    info->dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
    info->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    info->nFileSizeLow = static_cast<DWORD>(st.st_size & 0xFFFFFFFF);
    info->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    info->nFileIndexHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_ino) >> 32);
    info->nFileIndexLow = static_cast<DWORD>(st.st_ino & 0xFFFFFFFF);
    return TRUE;
}

// Profile changes still pending for a file reach the disk before a function deletes,
// moves or overwrites it: a move takes them along, and none is written back later over
// what the function did.
static void WritePendingProfileChanges(LPCSTR fileName) {
    ResolvedPath path;
    // A name that does not resolve is passed over here; the calling function resolves it again and
    // reports the error itself.
    if (ResolveApiPath(fileName, path)) profile::ProfileCache::Instance().WritePendingOf(path.hostPath);
}

// A file is deleted, renamed or replaced only when every open of it lets others delete it.
static bool MayRemoveName(const ResolvedPath& path) {
    // The full set of share flags says that the caller minds no other open, so a refusal comes
    // from what the other opens allow.
    DWORD error = CheckSharing(path.status, kFileDelete, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (error == ERROR_SUCCESS) return true;
    SetLastError(error);
    return false;
}

extern "C" BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
    // This runs before the path is resolved, so the existence and status used below are those
    // after the write.
    WritePendingProfileChanges(lpFileName);
    ResolvedPath path;
    if (!ResolveExistingPath(lpFileName, path)) return FALSE;
    DWORD attributes = DosAttributesOf(path.hostPath);
    // The host's unlink asks for write permission on the directory, not on the file, so it would
    // delete a read-only file; the attribute has to be checked here.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) || IsWriteProtected(path.windowsPath)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!MayRemoveName(path)) return FALSE;
    if (unlink(path.hostPath.c_str()) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    WritePendingProfileChanges(lpExistingFileName);
    WritePendingProfileChanges(lpNewFileName);
    ResolvedPath source, target;
    if (!ResolveExistingPath(lpExistingFileName, source) || !ResolveApiPath(lpNewFileName, target)) return FALSE;
    // The attributes are kept for the end, where they are given to the copy.
    DWORD sourceAttributes = DosAttributesOf(source.hostPath);
    if (sourceAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (target.exists) {
        if (bFailIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        if (DosAttributesOf(target.hostPath) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    // Only the target's drive matters, as copying from a CD-ROM is fine.
    if (IsWriteProtected(target.windowsPath)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    int in = open(source.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    // The error travels in a variable of its own because close(in) could change errno before it is
    // reported.
    int error = 0;
    bool copied = CopyOver(in, target.hostPath, error);
    close(in);
    if (!copied) {
        SetLastError(ErrorFromErrno(error));
        return FALSE;
    }
    // This waits until the copy is in place, because the target's path refers to the copy only
    // then. A copy of a read-only file becomes read-only, and the archive bit is always added.
    SetDosAttributes(target.hostPath, sourceAttributes | FILE_ATTRIBUTE_ARCHIVE);
    return TRUE;
}

extern "C" BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    return MoveFileExA(lpExistingFileName, lpNewFileName, 0);
}

// With MOVEFILE_REPLACE_EXISTING the target is replaced in one step (a host rename), so
// a reader sees either the old file or the new one, never neither.
extern "C" BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    // Other flags are refused before anything is touched, so a caller never gets a move that
    // silently ignored part of the request.
    if (dwFlags & ~static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WritePendingProfileChanges(lpExistingFileName);
    WritePendingProfileChanges(lpNewFileName);
    ResolvedPath source, target;
    if (!ResolveExistingPath(lpExistingFileName, source) || !ResolveApiPath(lpNewFileName, target)) return FALSE;
    // Equal host paths mean that both names lead to the same file, so a mere change of spelling
    // needs no replace flag.
    if (target.exists && target.hostPath != source.hostPath) {
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        if (DosAttributesOf(target.hostPath) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    // Both drives count, since a move also removes the name from the source's directory.
    if (IsWriteProtected(source.windowsPath) || IsWriteProtected(target.windowsPath)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // When both names lead to one file, the check of the source already covers it.
    if (!MayRemoveName(source) || (target.exists && target.hostPath != source.hostPath && !MayRemoveName(target)))
        return FALSE;
    // A new spelling of the same name renames the file to that spelling.
    std::string targetHost = target.hostPath;
    // Resolving led to the spelling on disk, so the last part is exchanged for the one asked for.
    // A host path ending in "/readme.txt" with "C:\README.TXT" becomes one ending in
    // "/README.TXT".
    if (target.exists && target.hostPath == source.hostPath)
        targetHost = targetHost.substr(0, targetHost.rfind('/') + 1) +
                     target.windowsPath.substr(target.windowsPath.rfind('\\') + 1);
    // The host's rename works only within one file system; a move between two fails, and nothing
    // here falls back to copying.
    if (rename(source.hostPath.c_str(), targetHost.c_str()) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}
