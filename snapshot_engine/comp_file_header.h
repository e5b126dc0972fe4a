// The 16-byte header at the start of every backup file (.QVB), before the payload.
#pragma once
#include <bit>
#include <cstddef>
#include <win32/types.h>

static_assert(std::endian::native == std::endian::little, "backup headers are stored in host byte order");

#define COMP_FILE_MAGIC 0x0312
#define COMP_FILE_VERSION 1

#pragma pack(push, 1)
struct tagCOMP_FILE_HEADER {
    WORD wMagic;        // COMP_FILE_MAGIC, written each time, never checked on reading
    WORD wVersion;      // COMP_FILE_VERSION
    DWORD dwReserved1;  // 0
    DWORD dwReserved2;  // 0
    WORD wRefCount;     // components, across all snapshots, that share this backup
    WORD wCompressed;   // 1: the payload was packed by SQPACK32 and is expanded before use
};
#pragma pack(pop)

static_assert(sizeof(tagCOMP_FILE_HEADER) == 16);
static_assert(offsetof(tagCOMP_FILE_HEADER, wMagic) == 0);
static_assert(offsetof(tagCOMP_FILE_HEADER, wVersion) == 2);
static_assert(offsetof(tagCOMP_FILE_HEADER, dwReserved1) == 4);
static_assert(offsetof(tagCOMP_FILE_HEADER, dwReserved2) == 8);
static_assert(offsetof(tagCOMP_FILE_HEADER, wRefCount) == 12);
static_assert(offsetof(tagCOMP_FILE_HEADER, wCompressed) == 14);
