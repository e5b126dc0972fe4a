/*
 * Packs a source file into a 16-byte header followed by one zlib stream. The data passes in chunks
 * from SourceFile through a Deflater into a ReplacementFile, while a length and a CRC-32 are kept
 * over the original bytes. The header is first written with zeros to reserve its place, and
 * rewritten before Commit once both totals are known. Early returns leave the cleanup to the
 * destructors.
 */
#include <memory>
#include <new>

#include <zlib.h>

#include <win32/kernel.h>

#include "packed_format.h"
#include "replacement_file.h"
#include "sqpack32.h"

namespace {

class SourceFile {
public:
    explicit SourceFile(LPCSTR path)
        : m_hFile(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~SourceFile() {
        if (IsOpen()) CloseHandle(m_hFile);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_hFile; }

private:
    HANDLE m_hFile;
};

class Deflater {
public:
    // The zeroed m_stream gives zlib its default allocators. It must stay declared before
    // m_bReady, whose initializer passes it to deflateInit.
    explicit Deflater(int level) : m_stream{}, m_bReady(deflateInit(&m_stream, level) == Z_OK) {}
    ~Deflater() {
        if (m_bReady) deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool IsReady() const { return m_bReady; }
    z_stream& Stream() { return m_stream; }

private:
    z_stream m_stream;
    bool m_bReady;
};

// Deflates what the stream holds as input into the output file.
bool DeflateInto(z_stream& stream, int flush, Bytef* buffer, ReplacementFile& output) {
    // A full buffer may mean that more output is waiting, so the loop ends only when deflate
    // leaves room. If the output filled the buffer exactly, the next call answers Z_BUF_ERROR with
    // nothing produced, and Write accepts the zero bytes.
    do {
        stream.next_out = buffer;
        stream.avail_out = kSqPackChunk;
        if (deflate(&stream, flush) == Z_STREAM_ERROR) return false;
        if (!output.Write(buffer, kSqPackChunk - stream.avail_out)) return false;
    } while (stream.avail_out == 0);
    return true;
}

}  // namespace

extern "C" int WINAPI SqCompressFile(DWORD, LPCSTR lpszSource, LPCSTR lpszDestination, UINT uMode, DWORD, DWORD) {
    if (!lpszSource || !lpszDestination || (uMode != SQPACK_MODE_BINARY && uMode != SQPACK_MODE_TEXT))
        return SQPACK_ERROR_ARGUMENT;
    SourceFile source(lpszSource);
    if (!source.IsOpen()) return SQPACK_ERROR_SOURCE;
    ReplacementFile output(lpszDestination);
    tagSQPACKHEADER header = {SQPACK_MAGIC, SQPACK_VERSION, static_cast<WORD>(uMode), 0, 0};
    // The length and checksum are known at the end; the header is written again then.
    if (!output.IsOpen() || !output.Write(&header, sizeof header)) return SQPACK_ERROR_DESTINATION;

    std::unique_ptr<Bytef[]> input(new (std::nothrow) Bytef[kSqPackChunk]);
    std::unique_ptr<Bytef[]> packed(new (std::nothrow) Bytef[kSqPackChunk]);
    Deflater deflater(uMode == SQPACK_MODE_TEXT ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION);
    if (!input || !packed || !deflater.IsReady()) return SQPACK_ERROR_MEMORY;
    z_stream& stream = deflater.Stream();
    uLong checksum = crc32(0, Z_NULL, 0);
    ULONGLONG length = 0;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        DWORD read = 0;
        if (!ReadFile(source.Get(), input.get(), kSqPackChunk, &read, nullptr)) return SQPACK_ERROR_SOURCE;
        length += read;
        // dwLength has 32 bits, so a source of 4294967296 bytes or more is refused.
        if (length > 0xFFFFFFFFULL) return SQPACK_ERROR_SOURCE;
        checksum = crc32(checksum, input.get(), read);
        // An empty read marks the end of the file and makes deflate finish; an empty source thus
        // still yields a complete stream, with length 0.
        flush = read == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = input.get();
        stream.avail_in = read;
        if (!DeflateInto(stream, flush, packed.get(), output)) return SQPACK_ERROR_DESTINATION;
    }
    header.dwLength = static_cast<DWORD>(length);
    header.dwChecksum = static_cast<DWORD>(checksum);
    if (!output.WriteAtStart(&header, sizeof header) || !output.Commit()) return SQPACK_ERROR_DESTINATION;
    return SQPACK_OK;
}
