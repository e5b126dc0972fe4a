// One tracked object in the track file QVTRACK.DAT.
#pragma once
#include <bit>
#include <cstddef>
#include <win32/types.h>

static_assert(std::endian::native == std::endian::little, "records are stored in host byte order");

#pragma pack(push, 1)
struct tagTRACKINFO {
    DWORD dwObjectID;  // permanent ID: 1 to 8 built in, others from the "COMP" counter
    WORD wObjectType;  // 1 text, 2 INI, 3 binary, 4 registry
    WORD wNotify;
    CHAR szFileName[256];  // full path of the file
    CHAR szFileDescription[31];
};
#pragma pack(pop)

static_assert(sizeof(tagTRACKINFO) == 295);
static_assert(offsetof(tagTRACKINFO, wObjectType) == 4);
static_assert(offsetof(tagTRACKINFO, wNotify) == 6);
static_assert(offsetof(tagTRACKINFO, szFileName) == 8);
static_assert(offsetof(tagTRACKINFO, szFileDescription) == 264);
