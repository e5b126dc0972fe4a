/*
 * Restores the original bytes from a header and zlib stream read at the current position of the
 * caller's handle. SqExpandFile validates the header before it creates the output, then
 * InflateInto alternates between reading packed chunks and draining inflate into the
 * ReplacementFile. Length and CRC-32 are computed along the way, and Commit runs only after both
 * match the header. The handle stays open, with its position moved by the reads.
 */
#include <algorithm>
#include <memory>
#include <new>

#include <zlib.h>

#include <win32/kernel.h>

#include "packed_format.h"
#include "replacement_file.h"
#include "sqpack32.h"

namespace {

class Inflater {
public:
    Inflater() : m_stream{}, m_bReady(inflateInit(&m_stream) == Z_OK) {}
    ~Inflater() {
        if (m_bReady) inflateEnd(&m_stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool IsReady() const { return m_bReady; }
    z_stream& Stream() { return m_stream; }

private:
    z_stream m_stream;
    bool m_bReady;
};

// Reads exactly dwBytes, or fails: SQPACK_ERROR_SOURCE when the read fails,
// SQPACK_ERROR_DAMAGED when the file ends first.
int ReadExactly(HANDLE hFile, LPVOID lpBuffer, DWORD dwBytes) {
    DWORD read = 0;
    if (!ReadFile(hFile, lpBuffer, dwBytes, &read, nullptr)) return SQPACK_ERROR_SOURCE;
    return read == dwBytes ? SQPACK_OK : SQPACK_ERROR_DAMAGED;
}

// Expands one zlib stream of exactly dwPackedBytes bytes into the output, checking it
// against the header's length and checksum.
int InflateInto(HANDLE hFile, DWORD dwPackedBytes, const tagSQPACKHEADER& header, ReplacementFile& output) {
    std::unique_ptr<Bytef[]> packed(new (std::nothrow) Bytef[kSqPackChunk]);
    std::unique_ptr<Bytef[]> expanded(new (std::nothrow) Bytef[kSqPackChunk]);
    Inflater inflater;
    if (!packed || !expanded || !inflater.IsReady()) return SQPACK_ERROR_MEMORY;
    z_stream& stream = inflater.Stream();
    uLong checksum = crc32(0, Z_NULL, 0);
    ULONGLONG length = 0;
    int status = Z_OK;
    while (dwPackedBytes > 0 && status != Z_STREAM_END) {
        // With 70000 packed bytes the reads are 65536 and then 4464, so nothing beyond the count
        // is taken from the handle.
        DWORD chunk = std::min(dwPackedBytes, kSqPackChunk);
        if (int result = ReadExactly(hFile, packed.get(), chunk)) return result;
        dwPackedBytes -= chunk;
        stream.next_in = packed.get();
        stream.avail_in = chunk;
        // One packed chunk can expand to many output buffers, so this goes on while input remains
        // or the buffer came back full. Z_BUF_ERROR only says that no progress was possible; the
        // outer loop then supplies the next chunk.
        do {
            stream.next_out = expanded.get();
            stream.avail_out = kSqPackChunk;
            status = inflate(&stream, Z_NO_FLUSH);
            if (status == Z_MEM_ERROR) return SQPACK_ERROR_MEMORY;
            // Z_NEED_DICT counts as damage too, since SqCompressFile sets no dictionary.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return SQPACK_ERROR_DAMAGED;
            DWORD produced = kSqPackChunk - stream.avail_out;
            length += produced;
            // More bytes than the header promises: damaged, and no reason to go on.
            if (length > header.dwLength) return SQPACK_ERROR_DAMAGED;
            checksum = crc32(checksum, expanded.get(), produced);
            if (!output.Write(expanded.get(), produced)) return SQPACK_ERROR_DESTINATION;
        } while (status == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
    }
    // The stream must end exactly at the last byte given, with the promised contents.
    bool whole = status == Z_STREAM_END && dwPackedBytes == 0 && stream.avail_in == 0 && length == header.dwLength &&
                 checksum == header.dwChecksum;
    // Bytes behind the end of the stream show up in dwPackedBytes when unread, or in avail_in when
    // they shared the last chunk. With zero packed bytes the loop is skipped and status is still
    // Z_OK, which fails as well.
    return whole ? SQPACK_OK : SQPACK_ERROR_DAMAGED;
}

}  // namespace

extern "C" int WINAPI SqExpandFile(DWORD, long* phFile, DWORD dwCompressedBytes, LPCSTR lpszDestination, DWORD, DWORD,
                                   DWORD, DWORD) {
    if (!phFile || !lpszDestination) return SQPACK_ERROR_ARGUMENT;
    HANDLE hFile = reinterpret_cast<HANDLE>(*phFile);
    tagSQPACKHEADER header;
    // Checked before the subtraction below, which would wrap around for a count under 16.
    if (dwCompressedBytes < sizeof header) return SQPACK_ERROR_DAMAGED;
    if (int result = ReadExactly(hFile, &header, sizeof header)) return result;
    if (header.dwMagic != SQPACK_MAGIC || header.wVersion != SQPACK_VERSION ||
        (header.wMode != SQPACK_MODE_BINARY && header.wMode != SQPACK_MODE_TEXT))
        return SQPACK_ERROR_DAMAGED;
    ReplacementFile output(lpszDestination);
    if (!output.IsOpen()) return SQPACK_ERROR_DESTINATION;
    if (int result = InflateInto(hFile, dwCompressedBytes - sizeof header, header, output)) return result;
    return output.Commit() ? SQPACK_OK : SQPACK_ERROR_DESTINATION;
}
