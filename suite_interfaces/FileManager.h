// DATBOX32: a file of fixed-size records.
//
// A record file is the plain concatenation of its records in file order, with no header.
// Positions are byte offsets into the file. Since no writer ever leaves a file half
// written (below), a file whose size is not a multiple of the record size, or that holds
// a record no writer would have written (IsRecordSound), is damaged: every operation
// on it fails with ERROR_FILE_CORRUPT, so that it is neither read as fewer or other
// records nor written over. Only Create starts it anew.
//
// Every change (Create, Write, Remove and the changes of the typed files) writes the new
// contents to "NAME.$$$" beside the file and renames that over the file in one step, so
// a process that dies in the middle leaves the old file whole; a leftover "NAME.$$$" is
// never read and the next change overwrites it. A change holds the file's machine-wide
// lock from reading the records to the rename, so that changes of several processes at
// the same moment all land.
//
// Open and Create do not keep the file open: each operation opens the file by name, so
// it always sees the file as the last change left it, also a change by another process.
//
// GetErrorCode is 0 after a success, otherwise a Win32 error code: the system's own
// error of a failed file call (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ...) or one of
//   ERROR_INVALID_HANDLE          the file was not opened (Open or Create)
//   ERROR_ACCESS_DENIED           a change to a file opened for reading only
//   ERROR_INVALID_PARAMETER       a null buffer, a record size of 0, an unknown mode, or
//                                 a position that is not behind a record
//   ERROR_HANDLE_EOF              no whole record at the position (the end of a walk)
//   ERROR_NOT_FOUND               no record with the object ID (typed files)
//   ERROR_INVALID_NAME            the file has no name, or is itself named "*.$$$"
//   ERROR_FILENAME_EXCED_RANGE    the file name does not fit MAX_PATH
//   ERROR_NOT_ENOUGH_MEMORY       the records did not fit in memory
//   ERROR_FILE_CORRUPT            the file is damaged
#pragma once
#include <vector>

#include <win32/errors.h>
#include <win32/types.h>

#ifndef ERROR_NOT_FOUND
#define ERROR_NOT_FOUND 1168L
#endif
#ifndef ERROR_FILE_CORRUPT
#define ERROR_FILE_CORRUPT 1392L
#endif

class CFileManager {
public:
    enum { MODE_READ = 0, MODE_READWRITE = 2 };

    explicit CFileManager(LPCSTR lpszFileName);
    virtual ~CFileManager();

    // Creates the file anew, empty, and opens it with nMode (MODE_READ or MODE_READWRITE).
    int Create(int nMode);
    // Opens an existing file; MODE_READWRITE also requires that it may be written.
    int Open(int nMode);
    int IsFileExist();
    void Close();
    DWORD GetErrorCode() const { return m_dwErrorCode; }
    // Copies at most uSize - 1 characters of the file name; returns lpBuffer.
    LPSTR GetFileName(LPSTR lpBuffer, UINT uSize);

    // Number of whole records of uRecordSize bytes (0 also on failure: see GetErrorCode).
    DWORD GetTotalRecords(UINT uRecordSize);
    // Appends a record. dwMoveMethod must be FILE_END (2): records are only ever added
    // at the end; a record is changed in place through the typed files' Update.
    int Write(LPCVOID lpRecord, UINT uRecordSize, DWORD dwMoveMethod);
    // Read the record at 0 (GetFirst) or at *pdwPos (GetNext) and leave *pdwPos just
    // behind it; 0 with ERROR_HANDLE_EOF when there is no whole record there. GetFirst
    // reads the whole file once and the walk's GetNext calls read from that copy, so a
    // walk sees one state of the file even while another process replaces it.
    int GetFirst(LPVOID lpRecord, UINT uRecordSize, DWORD* pdwPos);
    int GetNext(LPVOID lpRecord, UINT uRecordSize, DWORD* pdwPos);
    // Removes the record that the walk just read, the one that ends at dwPos (GetFirst
    // followed by Remove removes the first record). The records behind it move forward
    // by one record, and so do their positions.
    int Remove(DWORD dwPos, UINT uRecordSize);

protected:
    typedef std::vector<BYTE> RecordImage;

    void SetErrorCode(DWORD dwErrorCode) { m_dwErrorCode = dwErrorCode; }
    // Clears the error and checks that the file was opened, for writing when asked.
    bool BeginOperation(bool bWrites);
    // The file's records, with room for one more; false with the error set, also
    // ERROR_FILE_CORRUPT for a damaged file.
    bool LoadRecords(UINT uRecordSize, RecordImage& image);
    // Whether a record read from the file can be one the suite wrote; a file holding one
    // that cannot is damaged. Every record can, unless a typed file knows better.
    virtual bool IsRecordSound(const BYTE* pRecord, UINT uRecordSize) const;
    // Replaces the file's contents by the image, atomically; false with the error set.
    bool StoreRecords(const RecordImage& image);

private:
    CHAR m_szFileName[MAX_PATH];
    DWORD m_dwNameError;  // why the name cannot be used (empty, too long), or 0
    int m_nOpenMode;      // -1 while not opened
    DWORD m_dwErrorCode;
    RecordImage m_walk;      // the records as GetFirst read them
    UINT m_uWalkRecordSize;  // 0 while no walk goes on
};
