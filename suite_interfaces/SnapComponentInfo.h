// One component of a snapshot in its catalogue QVCOMP.DAT.
#pragma once
#include <bit>
#include <cstddef>
#include <win32/types.h>

static_assert(std::endian::native == std::endian::little, "records are stored in host byte order");

#pragma pack(push, 1)
struct tagSNAPCOMPONENTINFO {
    BYTE byFileExist;  // 1: a backup of the object exists for this component
    DWORD dwObjectID;  // ID of the tracked object (the record's key)
    WORD wObjectType;  // 1 text, 2 INI, 3 binary, 4 registry
    CHAR szDescription[31];
    CHAR szFileName[256];       // full path of the live file
    CHAR szBackupLocation[15];  // snapshot directory holding the backup, "00000012.QVS"
    WORD wDate;                 // DOS date of the live file when backed up
    WORD wTime;                 // DOS time of the same
    DWORD dwSize;               // size of the live file when backed up
    DWORD dwReservedData;       // flag word; the registry component uses bit 0
};
#pragma pack(pop)

static_assert(sizeof(tagSNAPCOMPONENTINFO) == 321);
static_assert(offsetof(tagSNAPCOMPONENTINFO, dwObjectID) == 1);
static_assert(offsetof(tagSNAPCOMPONENTINFO, wObjectType) == 5);
static_assert(offsetof(tagSNAPCOMPONENTINFO, szDescription) == 7);
static_assert(offsetof(tagSNAPCOMPONENTINFO, szFileName) == 38);
static_assert(offsetof(tagSNAPCOMPONENTINFO, szBackupLocation) == 294);
static_assert(offsetof(tagSNAPCOMPONENTINFO, wDate) == 309);
static_assert(offsetof(tagSNAPCOMPONENTINFO, wTime) == 311);
static_assert(offsetof(tagSNAPCOMPONENTINFO, dwSize) == 313);
static_assert(offsetof(tagSNAPCOMPONENTINFO, dwReservedData) == 317);
