// DATBOX32: the control file QVCONTRL.DAT of a data directory, counters and stored
// numbers under four-character tags.
//
// QVCONTRL.DAT is a record file (FileManager.h) of 16-byte tagCONTROLINFO records, one
// per tag, keyed by the tag. The records CreateControlRecords writes:
//
//   tag     next ID  frequency                      end number
//   "SHOT"  1        10 snapshots per group         0 (unused)
//   "SCOU"  0        100 largest number to keep     30 snapshots kept
//   "REST"  0        0                              0 no restore completed yet
//   "COMP"  9        0                              0
//
// One snapshot is taken per Windows session in which something changed, so 30 snapshots
// reach back a few weeks of daily use, and a group of 10 keeps a registry restore to at
// most nine change logs replayed over the group's full copies. Tracked-object IDs start
// at 9, above the built-in objects 1 to 8.
//
// IDs are written as eight decimal digits in file and directory names, so
// GenerateNewID hands out at most CONTROL_MAX_ID and then fails.
#pragma once
#include <bit>
#include <cstddef>

#include "KeyedRecordFile.h"

static_assert(std::endian::native == std::endian::little, "records are stored in host byte order");

// The tags' four bytes in memory order spell the word.
#define CONTROL_TAG_SHOT 0x544F4853UL
#define CONTROL_TAG_SCOU 0x554F4353UL
#define CONTROL_TAG_REST 0x54534552UL
#define CONTROL_TAG_COMP 0x504D4F43UL

#define CONTROL_MAX_ID 99999999UL

#pragma pack(push, 1)
struct tagCONTROLINFO {
    DWORD dwTag;
    DWORD dwNextID;  // the number GenerateNewID hands out next
    DWORD dwFrequency;
    DWORD dwEndNo;
};
#pragma pack(pop)

static_assert(sizeof(tagCONTROLINFO) == 16);
static_assert(offsetof(tagCONTROLINFO, dwNextID) == 4);
static_assert(offsetof(tagCONTROLINFO, dwFrequency) == 8);
static_assert(offsetof(tagCONTROLINFO, dwEndNo) == 12);

class CControlFile : public CKeyedRecordFile {
public:
    explicit CControlFile(LPCSTR lpszDirectoryOrPath);

    int Add(const tagCONTROLINFO* pRecord) { return AddRecord(pRecord); }
    int Update(const tagCONTROLINFO* pRecord) { return UpdateRecord(pRecord); }
    int GetObjectInfo(tagCONTROLINFO* pRecord) { return FindRecord(pRecord); }
};

// Each call opens and closes the control file, so counters are shared with every other
// manager on the same directory. Failures leave a Win32 error code in GetErrorCode
// (FileManager.h); an exhausted counter is ERROR_ARITHMETIC_OVERFLOW.
class CControlObjectManager {
public:
    explicit CControlObjectManager(LPCSTR lpszDataDirectory);

    // The tag's next free number, which is then used up; 0 on failure.
    DWORD GenerateNewID(DWORD dwTag);
    // The tag's frequency and end number; 0 on failure (see GetErrorCode).
    DWORD GetFrequency(DWORD dwTag);
    DWORD GetEndNo(DWORD dwTag);
    int SetEndNo(DWORD dwTag, DWORD dwValue);

    int IsFileExist();
    // Non-zero when the file holds no control record (also when it does not exist).
    int IsControlFileEmpty();
    // Creates the file anew, empty.
    int CreateFileA();
    // Adds the default record of every tag the file does not hold yet, creating the
    // file when it is missing; records already there keep their values.
    int CreateControlRecords();
    DWORD GetErrorCode() const { return m_dwErrorCode; }

private:
    int ReadControl(DWORD dwTag, tagCONTROLINFO& record);
    int WriteControl(const tagCONTROLINFO& record);
    int Fail();

    CControlFile m_file;
    DWORD m_dwErrorCode;
};
