// One component still to be restored after a restart, in QVRSTART.DAT.
#pragma once
#include <bit>
#include <cstddef>
#include <win32/types.h>

static_assert(std::endian::native == std::endian::little, "records are stored in host byte order");

#pragma pack(push, 1)
struct tagRESTARTINFO {
    BYTE byStartOfGroup;  // start-of-group mark of the snapshot
    DWORD dwSnapshotID;
    DWORD dwComponentID;
};
#pragma pack(pop)

static_assert(sizeof(tagRESTARTINFO) == 9);
static_assert(offsetof(tagRESTARTINFO, dwSnapshotID) == 1);
static_assert(offsetof(tagRESTARTINFO, dwComponentID) == 5);
