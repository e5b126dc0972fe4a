// The hive file format. All numbers are little-endian.
//
//   header (24 bytes): "CREG", u32 version (1), u64 committed size, u32 chain of the last
//                      record, u32 CRC-32 of the header's first 20 bytes
//   records, from offset 24 up to the committed size:
//                      u32 payload size, payload, u32 chain
//
// A record's chain is the CRC-32 of its size field and payload, seeded with the chain
// of the record before it (0 for the first), so that a flipped byte anywhere, a lost
// record or a file spliced from two histories is noticed. The first record is the
// whole tree; every later one is a change (hive_change.h), appended by a write.
// A write appends its record past the committed size and then rewrites the header, so
// a reader that honours the committed size sees the hive before or after the change,
// never half of it. Bytes past the committed size are ignored.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include <win32/types.h>
#include "advapi32/hive/hive_change.h"
#include "advapi32/hive/key_tree.h"

namespace w95 {

constexpr size_t kHiveHeaderSize = 24;
constexpr uint32_t kHiveVersion = 1;

struct HiveHeader {
    uint64_t committedSize = 0;
    uint32_t chain = 0;
};

std::vector<BYTE> EncodeHiveHeader(const HiveHeader& header);
bool DecodeHiveHeader(const BYTE* bytes, size_t size, HiveHeader& header);

// Appends one framed record to `out` and advances `chain`.
void AppendHiveRecord(std::vector<BYTE>& out, const std::vector<BYTE>& payload, uint32_t& chain);

std::vector<BYTE> EncodeTreePayload(const HiveKey& root);
std::vector<BYTE> EncodeChangePayload(const HiveChange& change);

// A whole hive file: header and the tree record.
std::vector<BYTE> EncodeHiveFile(const HiveKey& root, HiveHeader& header);

// The state a hive file describes.
struct HiveContents {
    std::unique_ptr<HiveKey> root;
    HiveHeader header;
    uint64_t logStart = 0;  // offset of the first change record
};

// Reads a whole hive file; false when it is truncated, damaged or not a hive. Every
// byte is checked, but the keys keep their bodies in `file` until they are first used.
bool DecodeHiveFile(std::shared_ptr<const std::string> file, HiveContents& contents);
bool DecodeHiveFile(std::span<const BYTE> file, HiveContents& contents);

// Decodes a key body that DecodeHiveFile checked: its values, and its sub-keys with their
// bodies still stored.
void DecodeStoredKeyBody(const StoredKeyBody& stored, OrderedNames<HiveKey>& subkeys, OrderedNames<HiveValue>& values);

// Applies the change records in `bytes`, which continue a log whose last record had
// chain `chain`, and must end with chain `expectedChain`. False on any damage; the
// tree may then be partly changed.
bool ApplyHiveRecords(const BYTE* bytes, size_t size, uint32_t chain, uint32_t expectedChain, HiveKey& root);

}  // namespace w95
