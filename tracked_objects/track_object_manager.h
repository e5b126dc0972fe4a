// CTrackObjectManager: the list of tracked objects of a data directory, loaded from and
// written to its track file QVTRACK.DAT; builds the default set on first use and tells
// a file's type from its contents.
//
// Every public operation clears the error code first and leaves the code of its failure
// (track_codes.h); those returning int answer non-zero for success.
#pragma once
#include <win32/types.h>

#include "GenList.h"
#include "TrackFile.h"
#include "track_codes.h"
#include "track_object.h"

class CMessageString;

#define TRACK_DATA_DIRECTORY_CHARS 256

class CTrackObjectManager {
public:
    explicit CTrackObjectManager(LPCSTR lpszDataDirectory);
    ~CTrackObjectManager();
    CTrackObjectManager(const CTrackObjectManager&) = delete;
    CTrackObjectManager& operator=(const CTrackObjectManager&) = delete;

    // Reloads the list from the track file; 0 (2018) when it has no record, 0 with the
    // file's code when it cannot be read (a damaged file: 2000 + ERROR_FILE_CORRUPT).
    int GetTrackObjects();
    // Replaces the track file's records by the list, in list order.
    int WriteTrackObjectsToFile();
    CTrackObject* GetFirst();
    CTrackObject* GetNext();
    // Appends a new object made from the record; the file is not written.
    CTrackObject* CreateTrackObject(const tagTRACKINFO* pInfo);
    // Appends a new object with a new ID of the "COMP" counter and the type the file's
    // contents tell; lpszDescription may be null.
    CTrackObject* CreateNewTrackObject(LPCSTR lpszFileName, LPCSTR lpszDescription, int nNotify);
    // Removes and deletes the listed object with the same ID as pObject.
    int RemoveTrackObject(const CTrackObject* pObject);
    int IsTrackObjectRemovable(const CTrackObject* pObject);
    // TRACK_TYPE_INI, TRACK_TYPE_BINARY or TRACK_TYPE_TEXT, from the file's contents.
    WORD DetermineObjectType(LPCSTR lpszFileName);
    // Appends the default set to the list and writes the list; always 1.
    int CreateTrackRecords();
    // 1 when the track file holds no record; a damaged one is not empty (its code is kept).
    int IsTrackFileEmpty();
    int IsFileExist();
    // Creates the track file anew, empty, for reading and writing.
    int CreateFileA();
    LPSTR GetFileName(LPSTR lpszBuffer, UINT uSize);
    void EmptyObjectList();
    DWORD GetErrorCode() const { return m_dwErrorCode; }

private:
    int AddConfigSys(CMessageString& strings);
    int AddAutoexecBat(CMessageString& strings);
    int AddWindowsIniFile(CMessageString& strings);
    int AddWindowsRegistry(CMessageString& strings);
    int AddNetworkConfigFiles(CMessageString& strings);
    // Appends a built-in object with its description from the string table.
    void AddBuiltIn(CMessageString& strings, DWORD dwObjectID, WORD wObjectType, LPCSTR lpszFileName,
                    UINT uDescriptionRow);
    void AddNetworkFile(LPCSTR lpszName);
    static BOOL CALLBACK NetworkEntryProc(LPCSTR lpszName, LPCSTR lpszValue, LPARAM lParam);
    void SetErrorCode(DWORD dwCode);

    CTrackFile* m_pTrackFile;
    CGenList* m_pObjectList;
    DWORD m_dwErrorCode;
    DWORD m_dwPosition;
    CHAR m_szDataDirectory[TRACK_DATA_DIRECTORY_CHARS];
};
