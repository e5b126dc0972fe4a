#include "advapi32/hive/hive_format.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace w95 {
namespace {

constexpr char kMagic[4] = {'C', 'R', 'E', 'G'};
constexpr BYTE kTreeRecord = 1;

uint32_t Crc32(const BYTE* bytes, size_t size, uint32_t seed) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i;
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            entries[i] = crc;
        }
        return entries;
    }();
    uint32_t crc = ~seed;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

class ByteWriter {
public:
    explicit ByteWriter(std::vector<BYTE>& out) : m_out(out) {}
    void U8(BYTE value) { m_out.push_back(value); }
    void U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) m_out.push_back(static_cast<BYTE>(value >> shift));
    }
    void U64(uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) m_out.push_back(static_cast<BYTE>(value >> shift));
    }
    void Bytes(const void* data, size_t size) {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        m_out.insert(m_out.end(), bytes, bytes + size);
    }
    void Text(std::string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    void Blob(const std::vector<BYTE>& data) {
        U32(static_cast<uint32_t>(data.size()));
        Bytes(data.data(), data.size());
    }

private:
    std::vector<BYTE>& m_out;
};

// Reads with every length checked against what is left; once a read fails, all later
// reads fail too, so callers may check once at the end of a group.
class ByteReader {
public:
    ByteReader(const BYTE* bytes, size_t size) : m_bytes(bytes), m_left(size) {}
    bool Ok() const { return m_ok; }
    size_t Left() const { return m_left; }
    bool AtEnd() const { return m_ok && m_left == 0; }

    BYTE U8() { return static_cast<BYTE>(Number(1)); }
    uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
    uint64_t U64() { return Number(8); }
    const BYTE* Take(size_t size) {
        if (!m_ok || size > m_left) {
            m_ok = false;
            return nullptr;
        }
        const BYTE* taken = m_bytes;
        m_bytes += size;
        m_left -= size;
        return taken;
    }
    std::string Text() {
        uint32_t size = U32();
        const BYTE* bytes = Take(size);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
    }
    std::vector<BYTE> Blob() {
        uint32_t size = U32();
        const BYTE* bytes = Take(size);
        return bytes ? std::vector<BYTE>(bytes, bytes + size) : std::vector<BYTE>();
    }

private:
    uint64_t Number(int size) {
        const BYTE* bytes = Take(static_cast<size_t>(size));
        uint64_t value = 0;
        if (bytes)
            for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
        return value;
    }

    const BYTE* m_bytes;
    size_t m_left;
    bool m_ok = true;
};

bool IsValidKeyName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxRegistryNameLength && name.find('\\') == std::string::npos;
}

std::string JoinPath(const std::vector<std::string>& path) {
    std::string joined;
    for (const auto& name : path) {
        if (!joined.empty()) joined += '\\';
        joined += name;
    }
    return joined;
}

bool SplitStoredPath(const std::string& joined, std::vector<std::string>& path) {
    path.clear();
    if (joined.empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t end = joined.find('\\', start);
        std::string name = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!IsValidKeyName(name)) return false;
        path.push_back(std::move(name));
        if (end == std::string::npos) return path.size() <= kMaxKeyDepth;
        start = end + 1;
    }
}

void EncodeKey(ByteWriter& writer, const HiveKey& key) {
    writer.Text(key.Name());
    writer.U32(static_cast<uint32_t>(key.Values().Size()));
    for (size_t i = 0; i < key.Values().Size(); ++i) {
        const HiveValue& value = key.Values().At(i);
        writer.Text(value.Name());
        writer.U32(value.Type());
        writer.Blob(value.Data());
    }
    writer.U32(static_cast<uint32_t>(key.Subkeys().Size()));
    for (size_t i = 0; i < key.Subkeys().Size(); ++i) EncodeKey(writer, key.Subkeys().At(i));
}

// Fills `key` (already named) from the reader; `depth` bounds the recursion.
bool DecodeKeyBody(ByteReader& reader, HiveKey& key, size_t depth) {
    uint32_t valueCount = reader.U32();
    // Each value takes at least 12 bytes, so a damaged count cannot make us loop long.
    if (!reader.Ok() || valueCount > reader.Left() / 12) return false;
    for (uint32_t i = 0; i < valueCount; ++i) {
        std::string name = reader.Text();
        DWORD type = reader.U32();
        std::vector<BYTE> data = reader.Blob();
        if (!reader.Ok() || name.size() > kMaxRegistryNameLength || key.Values().Find(name)) return false;
        key.Values().Append(std::make_unique<HiveValue>(std::move(name), type, std::move(data)));
    }
    uint32_t subkeyCount = reader.U32();
    if (!reader.Ok() || subkeyCount > reader.Left() / 12) return false;
    if (subkeyCount > 0 && depth >= kMaxKeyDepth) return false;
    for (uint32_t i = 0; i < subkeyCount; ++i) {
        std::string name = reader.Text();
        if (!reader.Ok() || !IsValidKeyName(name) || key.Subkeys().Find(name)) return false;
        HiveKey& subkey = key.Subkeys().Append(std::make_unique<HiveKey>(std::move(name)));
        if (!DecodeKeyBody(reader, subkey, depth + 1)) return false;
    }
    return true;
}

bool DecodeTreePayload(const BYTE* bytes, size_t size, std::unique_ptr<HiveKey>& root) {
    ByteReader reader(bytes, size);
    if (reader.U8() != kTreeRecord || !reader.Text().empty() || !reader.Ok()) return false;
    root = std::make_unique<HiveKey>("");
    return DecodeKeyBody(reader, *root, 0) && reader.AtEnd();
}

bool DecodeChangePayload(const BYTE* bytes, size_t size, HiveChange& change) {
    using Kind = HiveChange::Kind;
    ByteReader reader(bytes, size);
    BYTE kind = reader.U8();
    if (kind < static_cast<BYTE>(Kind::CreateKey) || kind > static_cast<BYTE>(Kind::DeleteValue)) return false;
    change = HiveChange();
    change.kind = static_cast<Kind>(kind);
    if (!SplitStoredPath(reader.Text(), change.path)) return false;
    if (change.kind == Kind::SetValue || change.kind == Kind::DeleteValue) {
        change.valueName = reader.Text();
        if (change.valueName.size() > kMaxRegistryNameLength) return false;
    }
    if (change.kind == Kind::SetValue) {
        change.type = reader.U32();
        change.data = reader.Blob();
    }
    return reader.AtEnd();
}

// Walks the framed records of `bytes`, checking each chain, and hands each payload to
// `handle`; true when every record was intact and accepted.
template <typename Handler>
bool ForEachRecord(const BYTE* bytes, size_t size, uint32_t& chain, Handler handle) {
    ByteReader reader(bytes, size);
    while (reader.Ok() && reader.Left() > 0) {
        const BYTE* framed = bytes + (size - reader.Left());
        uint32_t payloadSize = reader.U32();
        const BYTE* payload = reader.Take(payloadSize);
        uint32_t storedChain = reader.U32();
        if (!reader.Ok()) return false;
        uint32_t computed = Crc32(framed, 4 + static_cast<size_t>(payloadSize), chain);
        if (computed != storedChain || !handle(payload, payloadSize)) return false;
        chain = computed;
    }
    return reader.Ok();
}

}  // namespace

std::vector<BYTE> EncodeHiveHeader(const HiveHeader& header) {
    std::vector<BYTE> bytes;
    ByteWriter writer(bytes);
    writer.Bytes(kMagic, sizeof kMagic);
    writer.U32(kHiveVersion);
    writer.U64(header.committedSize);
    writer.U32(header.chain);
    writer.U32(Crc32(bytes.data(), bytes.size(), 0));
    return bytes;
}

bool DecodeHiveHeader(const BYTE* bytes, size_t size, HiveHeader& header) {
    if (size < kHiveHeaderSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    ByteReader reader(bytes + sizeof kMagic, kHiveHeaderSize - sizeof kMagic);
    uint32_t version = reader.U32();
    header.committedSize = reader.U64();
    header.chain = reader.U32();
    uint32_t crc = reader.U32();
    return reader.Ok() && version == kHiveVersion && crc == Crc32(bytes, kHiveHeaderSize - 4, 0) &&
           header.committedSize >= kHiveHeaderSize;
}

void AppendHiveRecord(std::vector<BYTE>& out, const std::vector<BYTE>& payload, uint32_t& chain) {
    size_t start = out.size();
    ByteWriter writer(out);
    writer.Blob(payload);
    chain = Crc32(out.data() + start, out.size() - start, chain);
    writer.U32(chain);
}

std::vector<BYTE> EncodeTreePayload(const HiveKey& root) {
    std::vector<BYTE> payload;
    ByteWriter writer(payload);
    writer.U8(kTreeRecord);
    EncodeKey(writer, root);
    return payload;
}

std::vector<BYTE> EncodeChangePayload(const HiveChange& change) {
    using Kind = HiveChange::Kind;
    std::vector<BYTE> payload;
    ByteWriter writer(payload);
    writer.U8(static_cast<BYTE>(change.kind));
    writer.Text(JoinPath(change.path));
    if (change.kind == Kind::SetValue || change.kind == Kind::DeleteValue) writer.Text(change.valueName);
    if (change.kind == Kind::SetValue) {
        writer.U32(change.type);
        writer.Blob(change.data);
    }
    return payload;
}

std::vector<BYTE> EncodeHiveFile(const HiveKey& root, HiveHeader& header) {
    std::vector<BYTE> file(kHiveHeaderSize);
    header.chain = 0;
    AppendHiveRecord(file, EncodeTreePayload(root), header.chain);
    header.committedSize = file.size();
    std::vector<BYTE> encodedHeader = EncodeHiveHeader(header);
    std::copy(encodedHeader.begin(), encodedHeader.end(), file.begin());
    return file;
}

bool DecodeHiveFile(std::span<const BYTE> file, HiveContents& contents) {
    HiveHeader header;
    if (!DecodeHiveHeader(file.data(), file.size(), header) || header.committedSize > file.size()) return false;
    const BYTE* records = file.data() + kHiveHeaderSize;
    size_t size = static_cast<size_t>(header.committedSize) - kHiveHeaderSize;

    // The tree record comes first; the rest of the records are changes to it.
    ByteReader reader(records, size);
    reader.Take(reader.U32());
    reader.U32();
    if (!reader.Ok()) return false;
    size_t treeRecordSize = size - reader.Left();

    uint32_t chain = 0;
    std::unique_ptr<HiveKey> root;
    bool treeOk = ForEachRecord(records, treeRecordSize, chain, [&](const BYTE* payload, size_t payloadSize) {
        return DecodeTreePayload(payload, payloadSize, root);
    });
    if (!treeOk || !root) return false;
    if (!ApplyHiveRecords(records + treeRecordSize, size - treeRecordSize, chain, header.chain, *root)) return false;

    contents.root = std::move(root);
    contents.header = header;
    contents.logStart = kHiveHeaderSize + treeRecordSize;
    return true;
}

bool ApplyHiveRecords(const BYTE* bytes, size_t size, uint32_t chain, uint32_t expectedChain, HiveKey& root) {
    bool ok = ForEachRecord(bytes, size, chain, [&](const BYTE* payload, size_t payloadSize) {
        HiveChange change;
        return DecodeChangePayload(payload, payloadSize, change) && ApplyHiveChange(root, change);
    });
    return ok && chain == expectedChain;
}

}  // namespace w95
