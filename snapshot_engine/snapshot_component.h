// CSnapshotComponent: one tracked configuration object as one snapshot captured it, with
// its backup file. A backup file is shared by every component, in any snapshot, that
// found the object unchanged; its header counts them, and the last one to go deletes it.
//
// Every operation leaves its result in the error code (component_errors.h); those
// returning int answer non-zero for success.
#pragma once
#include <string>

#include <win32/types.h>

#include "comp_file_header.h"
#include "component_errors.h"

// Field widths, each including the terminator; the setters cut longer input to them.
#define COMP_DATA_DIRECTORY_CHARS 256
#define COMP_DESCRIPTION_CHARS 31
#define COMP_FILE_NAME_CHARS 256
#define COMP_BACKUP_LOCATION_CHARS 15

class CSnapshotComponent {
public:
    CSnapshotComponent(LPCSTR lpszDataDirectory, int bStartOfGroup);
    CSnapshotComponent(const CSnapshotComponent&) = default;
    CSnapshotComponent& operator=(const CSnapshotComponent&) = default;

    // Virtual operations, in the slot order that callers compiled against this header use.
    virtual ~CSnapshotComponent();
    virtual WORD TypeOfObject();
    virtual int WillYouRebootAfterRestore();
    // Non-zero when the live file exists and is not empty; sets m_byFileExist to match.
    virtual int IsCurrentFileExist();
    // Whether the live file changed since its backup: COMP_CHANGED or COMP_UNCHANGED in
    // the error code, or a failure. Equal size, date and time are trusted. An empty live
    // file counts as unchanged, also when nothing was backed up: it is as good as missing.
    virtual void Compare();
    // The same byte by byte, trusting no date, for display.
    virtual void CompareContents();
    // Brings the backup up to date for a new snapshot in lpszLocation: a new backup when
    // the file changed, another share of the existing one when it did not.
    virtual int Backup(LPCSTR lpszLocation, int bCompress);
    // Always writes a new backup file into lpszLocation.
    virtual int ForceBackup(LPCSTR lpszLocation, int bCompress);
    // Writes the backed-up contents over the live file.
    virtual int Restore();
    // Gives up this component's share of its backup file.
    virtual int Delete();
    virtual int Display(void* pParentWindow, LPCSTR lpszTitle) = 0;
    // Writes every field to the debugger output; subclasses print their label first.
    virtual void Dump();
    // In admin mode, points m_szFileName at the object's copy in the CURRENT directory.
    virtual void ChangeCurrFileName();

    // Gives up this component's share of its backup file, as Delete does, but by making
    // the count wOtherUsers, the components that still use the file, rather than by
    // lowering it: a release that was cut short can be repeated without giving up a
    // share twice. At 0 the file goes, and its snapshot directory once empty.
    int SetBackupUsers(WORD wOtherUsers);

    DWORD GetErrorCode() const { return m_dwErrorCode; }
    DWORD GetObjectID() const { return m_dwObjectID; }
    void SetObjectID(DWORD dwObjectID) { m_dwObjectID = dwObjectID; }
    WORD GetObjectType() const { return m_wObjectType; }
    void SetObjectType(WORD wObjectType) { m_wObjectType = wObjectType; }
    void GetDescription(LPSTR lpszBuffer, WORD wSize) const;
    void SetDescription(LPCSTR lpszDescription);
    void GetFileName(LPSTR lpszBuffer, WORD wSize) const;
    void SetFileName(LPCSTR lpszFileName);
    void GetBackupLocation(LPSTR lpszBuffer, WORD wSize) const;
    void SetBackupLocation(LPCSTR lpszBackupLocation);
    WORD GetDate() const { return m_wDate; }
    void SetDate(WORD wDate) { m_wDate = wDate; }
    WORD GetTime() const { return m_wTime; }
    void SetTime(WORD wTime) { m_wTime = wTime; }
    DWORD GetSize() const { return m_dwSize; }
    void SetSize(DWORD dwSize) { m_dwSize = dwSize; }
    BYTE GetFileExist() const { return m_byFileExist; }
    void SetFileExist(BYTE byFileExist) { m_byFileExist = byFileExist; }
    int GetStartOfGroup() const { return m_bStartOfGroup; }
    void SetStartOfGroup(int bStartOfGroup) { m_bStartOfGroup = bStartOfGroup; }
    DWORD GetReservedData() const { return m_dwReservedData; }
    void SetReservedData(DWORD dwReservedData) { m_dwReservedData = dwReservedData; }

protected:
    // Helpers answer 0 for success or an error code. File handles are MWCORE32's, in a long.
    WORD ReadHeader(long hFile, tagCOMP_FILE_HEADER* pHeader, WORD* pwLength = nullptr);
    // Fills in magic, version and the reserved words, then writes at offset 0.
    WORD WriteHeader(long hFile, tagCOMP_FILE_HEADER* pHeader, WORD* pwLength = nullptr);
    // The backup file's path, in its short form; lpszBuffer holds MAX_PATH characters.
    void ConstructBackupFileName(LPSTR lpszBuffer);
    // The same path as composed, before its short form: it names the same file, and
    // asking whether that is there needs no conversion.
    std::string BackupFilePath() const;
    // The temporary file QVTEMP\<id>.QVB under the Windows directory, making QVTEMP.
    void GetTempFileNameA(LPSTR lpszBuffer, WORD wSize);
    // Backups carry no checksum; this computes nothing.
    WORD CreateCheckSum(long hFile);
    WORD CreateBackupFile(LPCSTR lpszSource, LPCSTR lpszBackup, int bCompress, UINT uFileType);
    WORD ExtractBackupFile(LPCSTR lpszBackup, LPCSTR lpszDestination);
    WORD DeleteBackupFile(LPCSTR lpszBackup);
    // The count of an open backup whose header was read becomes wUsers; at 0 the file is
    // closed and deleted. Closes the file in every case.
    WORD StoreRefCount(long hBackup, tagCOMP_FILE_HEADER& header, LPCSTR lpszBackup, WORD wUsers);
    WORD IncrementRefCount_I(LPCSTR lpszBackup);
    WORD DeleteIfDirEmpty(LPCSTR lpszPath);
    WORD IncrementRefCount();
    // COMP_UNCHANGED when the first dwLength bytes of both files are equal, else
    // COMP_CHANGED; a file shorter than dwLength differs. Two empty files (dwLength 0)
    // are equal: there is nothing to map, and no byte differs.
    WORD CompareContents32(LPCSTR lpszFirst, LPCSTR lpszSecond, DWORD dwLength);

    // The backup exists for this component: COMP_ERROR_NOT_BACKED_UP or
    // COMP_ERROR_NO_BACKUP_FILE otherwise, with the name in lpszBackup (MAX_PATH).
    WORD CheckBackupExists(LPSTR lpszBackup);
    // Extracts the backup into the temporary file, compares it with the live file and
    // deletes it again.
    WORD CompareWithBackup(LPCSTR lpszBackup);
    // Reads the live file's date, time and (with pdwSize) size; 0 when unreadable.
    int ReadFileStamp(WORD* pwDate, WORD* pwTime, DWORD* pdwSize);

    UINT m_uFileType;
    DWORD m_dwErrorCode;
    CHAR m_szDataDirectory[COMP_DATA_DIRECTORY_CHARS];
    int m_bStartOfGroup;
    DWORD m_dwObjectID;
    WORD m_wObjectType;
    CHAR m_szDescription[COMP_DESCRIPTION_CHARS];
    CHAR m_szFileName[COMP_FILE_NAME_CHARS];
    CHAR m_szBackupLocation[COMP_BACKUP_LOCATION_CHARS];
    WORD m_wDate;
    WORD m_wTime;
    DWORD m_dwSize;
    BYTE m_byFileExist;
    DWORD m_dwReservedData;
};
