// Backup files: their names, their header, writing and extracting them, and the
// reference count by which the components of several snapshots share one.
#include <string>

#include <win32/win32.h>

#include "MwCore32.h"
#include "snapshot_component.h"
#include "sqpack32.h"

#define BACKUP_EXTENSION "QVB"
#define TEMP_DIRECTORY "QVTEMP"

// The short form of a path when the file system has one (an existing file), else the
// path as given; empty when it does not fit a MAX_PATH buffer.
static void StoreShortPath(const std::string& path, LPSTR lpszBuffer, WORD wSize) {
    // GetShortPathNameA gives 0 on failure and the needed size when the buffer is too small, so
    // only a result between the two means the buffer was filled.
    DWORD cch = GetShortPathNameA(path.c_str(), lpszBuffer, wSize);
    if (cch != 0 && cch < wSize) return;
    if (path.size() < wSize)
        lstrcpynA(lpszBuffer, path.c_str(), wSize);
    else
        lpszBuffer[0] = '\0';
}

static std::string ObjectFileName(DWORD dwObjectID) {
    CHAR szName[32];
    // The leading backslash lets callers append the name to a directory that has none at its end;
    // ID 42 gives \00000042.QVB.
    wsprintfA(szName, "\\%08lu.%s", static_cast<unsigned long>(dwObjectID), BACKUP_EXTENSION);
    return szName;
}

std::string CSnapshotComponent::BackupFilePath() const {
    std::string path = m_szDataDirectory;
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += m_szBackupLocation;
    path += ObjectFileName(m_dwObjectID);
    return path;
}

void CSnapshotComponent::ConstructBackupFileName(LPSTR lpszBuffer) {
    StoreShortPath(BackupFilePath(), lpszBuffer, MAX_PATH);
}

// The name depends only on the object ID, so packing a backup and extracting one for comparison
// use the same temporary path; each deletes the file afterwards. If the Windows directory cannot
// be read, the buffer gets an empty string.
void CSnapshotComponent::GetTempFileNameA(LPSTR lpszBuffer, WORD wSize) {
    if (!lpszBuffer || wSize == 0) return;
    CHAR szWindows[MAX_PATH];
    UINT cch = GetWindowsDirectoryA(szWindows, sizeof szWindows);
    if (cch == 0 || cch >= sizeof szWindows) {
        lpszBuffer[0] = '\0';
        return;
    }
    std::string directory = std::string(szWindows) + "\\" TEMP_DIRECTORY;
    MwCreateDirectory(directory.c_str());  // it may exist already
    StoreShortPath(directory + ObjectFileName(m_dwObjectID), lpszBuffer, wSize);
}

// Reads from the start whatever the position was, and leaves it at byte 16, where the payload
// begins; ExtractBackupFile relies on that. A file shorter than the header counts as a read error.
WORD CSnapshotComponent::ReadHeader(long hFile, tagCOMP_FILE_HEADER* pHeader, WORD* pwLength) {
    if (MwSeekToStart(hFile) != 0) return COMP_ERROR_HEADER_SEEK;
    DWORD cbRead = 0;
    if (MwReadFile(hFile, pHeader, sizeof *pHeader, &cbRead) != 0 || cbRead != sizeof *pHeader)
        return COMP_ERROR_READ_HEADER;
    if (pwLength) *pwLength = sizeof *pHeader;
    return COMP_SUCCESS;
}

// Sets the fixed fields itself; wRefCount and wCompressed come from the caller. Whoever changes a
// stored count must therefore read the header first, or the compression flag is lost.
WORD CSnapshotComponent::WriteHeader(long hFile, tagCOMP_FILE_HEADER* pHeader, WORD* pwLength) {
    pHeader->wMagic = COMP_FILE_MAGIC;
    pHeader->wVersion = COMP_FILE_VERSION;
    pHeader->dwReserved1 = 0;
    pHeader->dwReserved2 = 0;
    if (MwWriteAt(hFile, 0, pHeader, sizeof *pHeader) != 0) return COMP_ERROR_WRITE_HEADER;
    if (pwLength) *pwLength = sizeof *pHeader;
    return COMP_SUCCESS;
}

WORD CSnapshotComponent::CreateCheckSum(long) {
    return COMP_SUCCESS;
}

// With bCompress the source is first packed into a temporary file, which becomes the payload. The
// backup is then made in two steps: a header that counts one user, then the payload, appended by
// file name after the header's handle is closed.
WORD CSnapshotComponent::CreateBackupFile(LPCSTR lpszSource, LPCSTR lpszBackup, int bCompress, UINT uFileType) {
    CHAR szTemp[MAX_PATH] = "";
    LPCSTR lpszPayload = lpszSource;
    WORD wCode = COMP_SUCCESS;
    if (bCompress) {
        GetTempFileNameA(szTemp, sizeof szTemp);
        if (SqCompressFile(0, lpszSource, szTemp, uFileType, 0, 0) != SQPACK_OK) wCode = COMP_ERROR_COMPRESS;
        lpszPayload = szTemp;
    }
    if (wCode == COMP_SUCCESS) {
        tagCOMP_FILE_HEADER header = {};
        header.wRefCount = 1;
        header.wCompressed = bCompress ? 1 : 0;
        long hBackup = MwCreateFile(lpszBackup);
        if (!hBackup) {
            wCode = COMP_ERROR_CREATE_BACKUP;
        } else {
            wCode = WriteHeader(hBackup, &header);
            MwCloseFile(hBackup);
        }
    }
    if (wCode == COMP_SUCCESS && !MwAppendFile(lpszBackup, lpszPayload)) wCode = COMP_ERROR_APPEND_PAYLOAD;
    if (wCode == COMP_SUCCESS) CreateCheckSum(0);
    // szTemp stays empty without compression, so the source file itself is never deleted here.
    if (szTemp[0]) MwDeleteFile(szTemp);
    return wCode;
}

WORD CSnapshotComponent::ExtractBackupFile(LPCSTR lpszBackup, LPCSTR lpszDestination) {
    long hBackup = MwOpenFile(lpszBackup, 0);
    if (!hBackup) return COMP_ERROR_OPEN;
    DWORD dwFileSize = 0;
    tagCOMP_FILE_HEADER header;
    WORD wCode = MwGetOpenFileSize(hBackup, &dwFileSize) != 0 ? COMP_ERROR_READ_HEADER : ReadHeader(hBackup, &header);
    if (wCode == COMP_SUCCESS) {
        // ReadHeader has succeeded, so the file holds at least 16 bytes and the subtraction cannot
        // wrap: a file of 1016 bytes has a payload of 1000.
        DWORD dwPayload = dwFileSize - sizeof header;
        if (header.wCompressed == 1) {
            if (SqExpandFile(0, &hBackup, dwPayload, lpszDestination, 0, 0, 0, 0) != SQPACK_OK)
                wCode = COMP_ERROR_EXPAND;
        } else if (!MwCopyFileBytes(hBackup, dwPayload, lpszDestination)) {
            wCode = COMP_ERROR_COPY_PAYLOAD;
        }
    }
    MwCloseFile(hBackup);
    return wCode;
}

WORD CSnapshotComponent::IncrementRefCount_I(LPCSTR lpszBackup) {
    long hBackup = MwOpenFile(lpszBackup, 2);
    if (!hBackup) return COMP_ERROR_OPEN;
    tagCOMP_FILE_HEADER header;
    WORD wCode = ReadHeader(hBackup, &header);
    if (wCode == COMP_SUCCESS) {
        ++header.wRefCount;
        wCode = WriteHeader(hBackup, &header);
    }
    if (wCode == COMP_SUCCESS) CreateCheckSum(hBackup);
    MwCloseFile(hBackup);
    return wCode;
}

// Takes over hBackup and closes it on both paths, so callers must not use it afterwards. With no
// users left, the handle is closed first because an open handle can block the deletion. A failed
// deletion is reported ahead of a directory error.
WORD CSnapshotComponent::StoreRefCount(long hBackup, tagCOMP_FILE_HEADER& header, LPCSTR lpszBackup, WORD wUsers) {
    if (wUsers == 0) {
        MwCloseFile(hBackup);
        WORD wCode = MwDeleteFile(lpszBackup) ? COMP_SUCCESS : COMP_ERROR_DELETE_BACKUP;
        WORD wDirectoryCode = DeleteIfDirEmpty(lpszBackup);
        return wCode != COMP_SUCCESS ? wCode : wDirectoryCode;
    }
    header.wRefCount = wUsers;
    WORD wCode = WriteHeader(hBackup, &header);
    if (wCode == COMP_SUCCESS) CreateCheckSum(hBackup);
    MwCloseFile(hBackup);
    return wCode;
}

// Gives up one use of the backup: a count of 3 is written back as 2, while a count of 1 deletes
// the file and then its directory if that is empty.
WORD CSnapshotComponent::DeleteBackupFile(LPCSTR lpszBackup) {
    long hBackup = MwOpenFile(lpszBackup, 2);
    if (!hBackup) return COMP_ERROR_OPEN;
    tagCOMP_FILE_HEADER header;
    WORD wCode = ReadHeader(hBackup, &header);
    if (wCode != COMP_SUCCESS) {
        MwCloseFile(hBackup);
        return wCode;
    }
    // A count already at 0 (a damaged header) is taken as the last user, not as 65535.
    return StoreRefCount(hBackup, header, lpszBackup,
                         header.wRefCount <= 1 ? 0 : static_cast<WORD>(header.wRefCount - 1));
}

WORD CSnapshotComponent::DeleteIfDirEmpty(LPCSTR lpszPath) {
    CHAR szDirectory[MW_PATH_PART_SIZE];
    if (!MwSplitPath(lpszPath, szDirectory, nullptr)) return COMP_ERROR_SPLIT_PATH;
    if (MwIsDirectoryEmpty(szDirectory)) MwRemoveEmptyDirectory(szDirectory);
    return COMP_SUCCESS;
}

// Backup calls this when Compare reports no change. Taking over the live file's current stamp lets
// a later Compare find date and time equal and skip extracting the backup.
WORD CSnapshotComponent::IncrementRefCount() {
    CHAR szBackup[MAX_PATH];
    ConstructBackupFileName(szBackup);
    WORD wCode = IncrementRefCount_I(szBackup);
    if (wCode != COMP_SUCCESS) return wCode;
    // The size is equal anyway: only the stamp moves on.
    if (!ReadFileStamp(&m_wDate, &m_wTime, nullptr)) return COMP_ERROR_FILE_INFO;
    return COMP_SUCCESS;
}
