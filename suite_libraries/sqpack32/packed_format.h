// The layout of compressed data: this header, then one zlib stream (RFC 1950) of the
// original bytes.
#pragma once
#include <bit>
#include <cstddef>

#include <win32/types.h>

static_assert(std::endian::native == std::endian::little, "the header is stored in host byte order");

#define SQPACK_MAGIC 0x4B505153UL  // "SQPK" in file order
#define SQPACK_VERSION 1

#pragma pack(push, 1)
struct tagSQPACKHEADER {
    DWORD dwMagic;
    WORD wVersion;
    WORD wMode;        // SQPACK_MODE_BINARY or SQPACK_MODE_TEXT
    DWORD dwLength;    // number of original bytes
    DWORD dwChecksum;  // CRC-32 of the original bytes
};
#pragma pack(pop)

static_assert(sizeof(tagSQPACKHEADER) == 16);
static_assert(offsetof(tagSQPACKHEADER, dwLength) == 8);
static_assert(offsetof(tagSQPACKHEADER, dwChecksum) == 12);

// Bytes read or written per step.
constexpr DWORD kSqPackChunk = 0x10000;
