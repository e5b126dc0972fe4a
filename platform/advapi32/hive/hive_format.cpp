/*
 * Turns a key tree and its changes into the bytes of a hive file and back. A file is a header, one
 * tree record and then a log of change records, each framed as length, payload and chain, where
 * the chain is a CRC seeded with the one before it. Loading checks the whole tree once but keeps
 * each key body as a slice of the shared file buffer, which DecodeStoredKeyBody later expands one
 * level at a time. The log is then replayed onto that tree, and the last chain must equal the
 * header's.
 */
#include "advapi32/hive/hive_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace w95 {
namespace {

constexpr char kMagic[4] = {'C', 'R', 'E', 'G'};
// Shares the kind byte with HiveChange::Kind, whose values run from 2 to 5, so this number must
// stay outside that range.
constexpr BYTE kTreeRecord = 1;

// CRC-32 (the reflected 0xEDB88320 polynomial), eight bytes a step: a big hive is
// checked at about the speed it is read.
uint32_t Crc32(const BYTE* bytes, size_t size, uint32_t seed) {
    using Tables = std::array<std::array<uint32_t, 256>, 8>;
    // Table t holds the effect of a byte that is followed by t more zero bytes, which lets eight
    // lookups be combined by XOR. The static is built on the first call only.
    static const Tables tables = [] {
        Tables built{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i;
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            built[0][i] = crc;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (size_t t = 1; t < 8; ++t) built[t][i] = (built[t - 1][i] >> 8) ^ built[0][built[t - 1][i] & 0xFF];
        return built;
    }();
    // Undoing the final inversion of an earlier result lets a CRC continue: the CRC of b seeded
    // with the CRC of a equals the CRC of a and b joined.
    uint32_t crc = ~seed;
    for (; size >= 8; size -= 8, bytes += 8) {
        // Assembling the word by shifts makes the result independent of the host's byte order and
        // of the alignment of `bytes`.
        uint32_t low = crc ^ (static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
        // The first byte has seven more after it in this step and so uses table 7; the last uses
        // table 0.
        crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
              tables[4][low >> 24] ^ tables[3][bytes[4]] ^ tables[2][bytes[5]] ^ tables[1][bytes[6]] ^
              tables[0][bytes[7]];
    }
    for (; size > 0; --size, ++bytes) crc = tables[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Appends to a vector owned by the caller, which must outlive the writer. Numbers go out lowest
// byte first, so 0x01020304 becomes 04 03 02 01.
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
    // The length goes first and there is no terminator, so a text may contain zero bytes: "AB"
    // becomes 02 00 00 00 41 42.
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
    // After a failed read this still points where that read began, because Take moves nothing on
    // failure.
    const BYTE* Here() const { return m_bytes; }

    BYTE U8() { return static_cast<BYTE>(Number(1)); }
    uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
    uint64_t U64() { return Number(8); }
    const BYTE* Take(size_t size) {
        // The size is compared with what is left rather than added to the pointer, so a huge
        // stored length cannot overflow the test.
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
    // The view points into the buffer being read and is valid only while that buffer lives.
    std::string_view TextView() {
        uint32_t size = U32();
        const BYTE* bytes = Take(size);
        return bytes ? std::string_view(reinterpret_cast<const char*>(bytes), size) : std::string_view();
    }
    void SkipBlob() { Take(U32()); }
    std::vector<BYTE> Blob() {
        uint32_t size = U32();
        const BYTE* bytes = Take(size);
        return bytes ? std::vector<BYTE>(bytes, bytes + size) : std::vector<BYTE>();
    }

private:
    uint64_t Number(int size) {
        const BYTE* bytes = Take(static_cast<size_t>(size));
        uint64_t value = 0;
        // Going from the last byte to the first restores the lowest-byte-first order. A failed
        // read gives 0, which is also a legal value, so only Ok() tells them apart.
        if (bytes)
            for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
        return value;
    }

    const BYTE* m_bytes;
    size_t m_left;
    bool m_ok = true;
};

// A backslash separates names in a stored path, so a name containing one would come back as two
// keys.
bool IsValidKeyName(std::string_view name) {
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

// The inverse of JoinPath: an empty string is the root, and "A\B" gives {A, B}. An empty name is
// refused, so "\A", "A\" and "A\\B" all fail. On failure `path` may hold the names read so far.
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
    // A key that still has its stored body is copied byte for byte, subkeys included, without
    // being decoded. This works because a stored body has the same layout as what is written
    // below; a change to one must be made to the other.
    if (const StoredKeyBody* stored = key.Stored()) {
        writer.Bytes(stored->bytes, stored->size);
        return;
    }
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

// Folds ASCII letters only; all other bytes compare as they are, whatever the locale.
char FoldedChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether two names of one list are the same name: names are sorted by a hash of their
// folded letters, and only names of one hash are compared.
bool HasDuplicateName(const std::vector<std::string_view>& names) {
    std::vector<std::pair<uint64_t, uint32_t>> hashes;
    hashes.reserve(names.size());
    for (uint32_t i = 0; i < names.size(); ++i) {
        uint64_t hash = 14695981039346656037ull;
        for (char c : names[i]) hash = (hash ^ static_cast<BYTE>(FoldedChar(c))) * 1099511628211ull;
        hashes.emplace_back(hash, i);
    }
    std::sort(hashes.begin(), hashes.end());
    auto sameName = [&](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char x, char y) { return FoldedChar(x) == FoldedChar(y); });
    };
    // Equal hashes are neighbours after the sort, so the inner loop stops at the first different
    // one. A shared hash alone is not a duplicate; the names themselves decide, and "Run" matches
    // "RUN".
    for (size_t i = 0; i < hashes.size(); ++i)
        for (size_t j = i + 1; j < hashes.size() && hashes[j].first == hashes[i].first; ++j)
            if (sameName(names[hashes[i].second], names[hashes[j].second])) return true;
    return false;
}

// Reads past a key body (what follows the key's name); with `check`, also makes sure
// that it decodes: names within their limits and not repeated, `depth` within bounds.
bool PassKeyBody(ByteReader& reader, size_t depth, bool check) {
    uint32_t valueCount = reader.U32();
    // Each value takes at least 12 bytes, so a damaged count cannot make us loop long.
    if (!reader.Ok() || valueCount > reader.Left() / 12) return false;
    std::vector<std::string_view> names;
    if (check) names.reserve(valueCount);
    for (uint32_t i = 0; i < valueCount; ++i) {
        std::string_view name = reader.TextView();
        reader.U32();
        reader.SkipBlob();
        // Without `check` a failed read need not be caught here: the reader stays failed, and the
        // test after the subkey count sees it.
        if (!check) continue;
        if (!reader.Ok() || name.size() > kMaxRegistryNameLength) return false;
        names.push_back(name);
    }
    if (check && HasDuplicateName(names)) return false;
    uint32_t subkeyCount = reader.U32();
    // A subkey also takes at least 12 bytes: 4 each for its name's length, its value count and its
    // subkey count.
    if (!reader.Ok() || subkeyCount > reader.Left() / 12) return false;
    // The root is at depth 0, so a key at depth kMaxKeyDepth may exist but have no subkeys. This
    // matches the path limit in SplitStoredPath and bounds the recursion.
    if (subkeyCount > 0 && depth >= kMaxKeyDepth) return false;
    // Values and subkeys are separate lists, so a value and a subkey may share a name.
    names.clear();
    for (uint32_t i = 0; i < subkeyCount; ++i) {
        std::string_view name = reader.TextView();
        if (!reader.Ok() || (check && !IsValidKeyName(name))) return false;
        if (check) names.push_back(name);
        if (!PassKeyBody(reader, depth + 1, check)) return false;
    }
    return reader.Ok() && !(check && HasDuplicateName(names));
}

bool DecodeTreePayload(const std::shared_ptr<const std::string>& file, const BYTE* bytes, size_t size,
                       std::unique_ptr<HiveKey>& root) {
    ByteReader reader(bytes, size);
    // The root's name must be empty. A failed read also yields an empty text, hence the extra Ok()
    // test.
    if (reader.U8() != kTreeRecord || !reader.Text().empty() || !reader.Ok()) return false;
    const BYTE* body = reader.Here();
    if (!PassKeyBody(reader, 0, true) || !reader.AtEnd()) return false;
    // The body holds a reference to `file`, which keeps the bytes it points at alive for as long
    // as the key needs them.
    root = std::make_unique<HiveKey>("", StoredKeyBody{file, body, static_cast<size_t>(reader.Here() - body)});
    return true;
}

bool DecodeChangePayload(const BYTE* bytes, size_t size, HiveChange& change) {
    using Kind = HiveChange::Kind;
    ByteReader reader(bytes, size);
    BYTE kind = reader.U8();
    // The range test relies on the kinds being consecutive. It also refuses a second tree record
    // in the log.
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
    // Covers every unchecked read above as well as left-over bytes: a cut-off path reads as empty,
    // but the change is still refused here.
    return reader.AtEnd();
}

// Walks the framed records of `bytes`, checking each chain, and hands each payload to
// `handle`; true when every record was intact and accepted.
template <typename Handler>
bool ForEachRecord(const BYTE* bytes, size_t size, uint32_t& chain, Handler handle) {
    ByteReader reader(bytes, size);
    while (reader.Ok() && reader.Left() > 0) {
        // The chain covers the length field as well as the payload, so the record's start is
        // worked out before anything is read from it.
        const BYTE* framed = bytes + (size - reader.Left());
        uint32_t payloadSize = reader.U32();
        const BYTE* payload = reader.Take(payloadSize);
        uint32_t storedChain = reader.U32();
        if (!reader.Ok()) return false;
        uint32_t computed = Crc32(framed, 4 + static_cast<size_t>(payloadSize), chain);
        // The payload is handed on only after its chain matched. Records before a bad one have
        // already been handled, and `chain` then remains that of the last accepted record.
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
    // The CRC covers all the bytes before it and is computed before its own four are appended. The
    // fields add up to 4 + 4 + 8 + 4 + 4 = 24 bytes, which kHiveHeaderSize must match.
    writer.U32(Crc32(bytes.data(), bytes.size(), 0));
    return bytes;
}

bool DecodeHiveHeader(const BYTE* bytes, size_t size, HiveHeader& header) {
    if (size < kHiveHeaderSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    ByteReader reader(bytes + sizeof kMagic, kHiveHeaderSize - sizeof kMagic);
    uint32_t version = reader.U32();
    // The fields are filled in before the checks are done, so on a false return `header` may hold
    // damaged values and must not be used.
    header.committedSize = reader.U64();
    header.chain = reader.U32();
    uint32_t crc = reader.U32();
    // The lower bound on committedSize lets DecodeHiveFile subtract the header's size without
    // wrapping.
    return reader.Ok() && version == kHiveVersion && crc == Crc32(bytes, kHiveHeaderSize - 4, 0) &&
           header.committedSize >= kHiveHeaderSize;
}

void AppendHiveRecord(std::vector<BYTE>& out, const std::vector<BYTE>& payload, uint32_t& chain) {
    size_t start = out.size();
    ByteWriter writer(out);
    writer.Blob(payload);
    // Starting at `start` leaves out whatever `out` already held, such as the header's space.
    // `chain` goes in as the previous record's and comes out as this one's, ready for the next.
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
    // Space for the header is reserved first and filled in last, since its size and chain are
    // known only once the tree record is written.
    std::vector<BYTE> file(kHiveHeaderSize);
    header.chain = 0;
    AppendHiveRecord(file, EncodeTreePayload(root), header.chain);
    header.committedSize = file.size();
    std::vector<BYTE> encodedHeader = EncodeHiveHeader(header);
    std::copy(encodedHeader.begin(), encodedHeader.end(), file.begin());
    return file;
}

bool DecodeHiveFile(std::span<const BYTE> file, HiveContents& contents) {
    // Makes a copy that the tree can share, because the caller's span may not live as long as the
    // keys that point into it.
    return DecodeHiveFile(std::make_shared<const std::string>(reinterpret_cast<const char*>(file.data()), file.size()),
                          contents);
}

bool DecodeHiveFile(std::shared_ptr<const std::string> file, HiveContents& contents) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(file->data());
    HiveHeader header;
    // A file longer than committedSize is accepted and the excess ignored: an append writes its
    // record before the header, so an interrupted one leaves uncounted bytes at the end.
    if (!DecodeHiveHeader(bytes, file->size(), header) || header.committedSize > file->size()) return false;
    const BYTE* records = bytes + kHiveHeaderSize;
    size_t size = static_cast<size_t>(header.committedSize) - kHiveHeaderSize;

    // The tree record comes first; the rest of the records are changes to it.
    ByteReader reader(records, size);
    // Steps over length, payload and chain just to measure the record. An empty tree has a payload
    // of 1 + 4 + 4 + 4 = 13 bytes, so its record takes 21 and the log starts 21 bytes after the
    // header.
    reader.Take(reader.U32());
    reader.U32();
    if (!reader.Ok()) return false;
    size_t treeRecordSize = size - reader.Left();

    uint32_t chain = 0;
    std::unique_ptr<HiveKey> root;
    // The range holds exactly one record, so the handler runs at most once, and `chain` ends as
    // the seed for the log.
    bool treeOk = ForEachRecord(records, treeRecordSize, chain, [&](const BYTE* payload, size_t payloadSize) {
        return DecodeTreePayload(file, payload, payloadSize, root);
    });
    if (!treeOk || !root) return false;
    if (!ApplyHiveRecords(records + treeRecordSize, size - treeRecordSize, chain, header.chain, *root)) return false;

    // `contents` is touched only after everything has been checked, so a failed load leaves it as
    // it was.
    contents.root = std::move(root);
    contents.header = header;
    contents.logStart = kHiveHeaderSize + treeRecordSize;
    return true;
}

// Expands one level: values are copied out, while each subkey gets a slice of the same file. The
// reads are not checked here, so the body must be one that PassKeyBody has already accepted.
void DecodeStoredKeyBody(const StoredKeyBody& stored, OrderedNames<HiveKey>& subkeys, OrderedNames<HiveValue>& values) {
    ByteReader reader(stored.bytes, stored.size);
    uint32_t valueCount = reader.U32();
    for (uint32_t i = 0; i < valueCount; ++i) {
        std::string name = reader.Text();
        // Name and type are read in statements of their own because the order in which call
        // arguments are evaluated is not fixed, and the reader must advance in file order.
        DWORD type = reader.U32();
        values.Append(std::make_unique<HiveValue>(std::move(name), type, reader.Blob()));
    }
    uint32_t subkeyCount = reader.U32();
    for (uint32_t i = 0; i < subkeyCount; ++i) {
        std::string name = reader.Text();
        const BYTE* body = reader.Here();
        // Called only to find where the subkey's body ends; the names were checked when the file
        // was loaded.
        PassKeyBody(reader, 0, false);
        subkeys.Append(std::make_unique<HiveKey>(
            std::move(name), StoredKeyBody{stored.file, body, static_cast<size_t>(reader.Here() - body)}));
    }
}

// Changes are applied as they are read, so on a false return the tree may already hold some of
// them and must be replaced. With no records, `chain` must already equal `expectedChain`.
bool ApplyHiveRecords(const BYTE* bytes, size_t size, uint32_t chain, uint32_t expectedChain, HiveKey& root) {
    bool ok = ForEachRecord(bytes, size, chain, [&](const BYTE* payload, size_t payloadSize) {
        HiveChange change;
        return DecodeChangePayload(payload, payloadSize, change) && ApplyHiveChange(root, change);
    });
    return ok && chain == expectedChain;
}

}  // namespace w95
