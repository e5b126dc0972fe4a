// One snapshot in the snapshot list QVSNAPS.DAT.
#pragma once
#include <bit>
#include <cstddef>
#include <win32/types.h>

static_assert(std::endian::native == std::endian::little, "records are stored in host byte order");

#pragma pack(push, 1)
struct tagSNAPSHOTINFO {
    DWORD dwObjectID;  // snapshot ID, from the "SHOT" counter; names its directory
    WORD wDate;        // DOS date
    WORD wTime;        // DOS time
    CHAR szDescription[61];
    CHAR szLocation[129];  // storage directory relative to the data directory, "00000012.QVS"
    WORD wPreserved;       // 1: the snapshot and its group are kept from roll-out
    WORD wVirtualStatus;   // 1: deleted from the user's view, still needed by its group
    BYTE byStartOfGroup;   // 1: begins a snapshot group
};
#pragma pack(pop)

static_assert(sizeof(tagSNAPSHOTINFO) == 203);
static_assert(offsetof(tagSNAPSHOTINFO, wDate) == 4);
static_assert(offsetof(tagSNAPSHOTINFO, wTime) == 6);
static_assert(offsetof(tagSNAPSHOTINFO, szDescription) == 8);
static_assert(offsetof(tagSNAPSHOTINFO, szLocation) == 69);
static_assert(offsetof(tagSNAPSHOTINFO, wPreserved) == 198);
static_assert(offsetof(tagSNAPSHOTINFO, wVirtualStatus) == 200);
static_assert(offsetof(tagSNAPSHOTINFO, byStartOfGroup) == 202);
