// SQPACK32 called by ordinal, as the snapshot engine stores and expands its backups: the
// compressed bytes follow a 16-byte backup header, and are expanded from an open handle.
#include <random>
#include <string>

#include <win32/kernel.h>

#include "sqpack32.h"
#include "testing/test_machine.h"

namespace {

constexpr const char* kSource = "C:\\DATA\\SOURCE.BIN";
constexpr const char* kPacked = "C:\\DATA\\PACKED.BIN";
constexpr const char* kBackup = "C:\\DATA\\00000007.QVB";
constexpr const char* kExpanded = "C:\\DATA\\EXPANDED.BIN";
constexpr DWORD kBackupHeaderSize = 16;

// Calls SQPACK32 through its ordinals on files in C:\DATA, while the tests prepare and inspect the
// same files with the host-file helpers.
class SqPackTest : public w95::TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        ASSERT_TRUE(CreateDirectoryA("C:\\DATA", nullptr));
        // GetModuleHandleA does not load a module, so SQPACK32.DLL must already be present after
        // TestMachine::SetUp.
        HMODULE module = GetModuleHandleA("SQPACK32.DLL");
        ASSERT_NE(module, nullptr);
        m_compress = reinterpret_cast<SQCOMPRESSFILEPROC>(GetProcAddress(module, MAKEINTRESOURCEA(2)));
        m_expand = reinterpret_cast<SQEXPANDFILEPROC>(GetProcAddress(module, MAKEINTRESOURCEA(5)));
        // Guards the ordinal numbers: a shifted export table would hand back another function or
        // null.
        ASSERT_EQ(m_compress, &SqCompressFile);
        ASSERT_EQ(m_expand, &SqExpandFile);
    }

    // Compressed `bytes`, written after a backup header into kBackup, as a backup file
    // holds them; the compressed length comes back.
    DWORD WriteBackup(const std::string& bytes, UINT uMode) {
        WriteHostFile(kSource, bytes);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // this helper returns a DWORD.
        EXPECT_EQ(m_compress(0, kSource, kPacked, uMode, 0, 0), SQPACK_OK);
        std::string packed = ReadHostFile(kPacked);
        WriteHostFile(kBackup, std::string(kBackupHeaderSize, '\0') + packed);
        return static_cast<DWORD>(packed.size());
    }

    // Expands dwCount bytes of kBackup from just behind its header into kExpanded.
    int ExpandBackup(DWORD dwCount) {
        HANDLE file = CreateFileA(kBackup, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        // SqExpandFile starts at the current file position, so the 16 zero bytes in front of the
        // packed header have to be skipped here.
        SetFilePointer(file, kBackupHeaderSize, nullptr, FILE_BEGIN);
        long handle = reinterpret_cast<long>(file);
        int result = m_expand(0, &handle, dwCount, kExpanded, 0, 0, 0, 0);
        // The library leaves the handle open, so closing it stays with the caller.
        CloseHandle(file);
        return result;
    }

    SQCOMPRESSFILEPROC m_compress = nullptr;
    SQEXPANDFILEPROC m_expand = nullptr;
};

// The same seed gives the same bytes on each run, since the C++ standard fixes mt19937's sequence.
// Each number contributes its low 8 bits.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Lines of an INI file, which compress well.
std::string IniText(size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "key" + std::to_string(line % 97) + "=value " + std::to_string(line) + "\r\n";
    return text.substr(0, size);
}

TEST_F(SqPackTest, WhatOrdinalTwoCompressesOrdinalFiveExpandsByteForByte) {
    struct Case {
        const char* what;
        std::string bytes;
        UINT mode;
    };
    // The 1 MB cases need sixteen full 65536-byte reads plus the empty one that ends the stream.
    // In the hive-sized case 208000 bytes shrink to little more than the 8000 random ones, so a
    // single packed chunk has to fill several output buffers.
    const Case cases[] = {
        {"empty", "", SQPACK_MODE_TEXT},
        {"small text", "[boot]\r\nshell=Explorer.exe\r\n", SQPACK_MODE_TEXT},
        {"1 MB of text", IniText(1 << 20), SQPACK_MODE_TEXT},
        {"1 MB that does not compress", RandomBytes(1 << 20, 7), SQPACK_MODE_BINARY},
        {"a hive-sized binary", RandomBytes(3000, 8) + std::string(200000, '\0') + RandomBytes(5000, 9),
         SQPACK_MODE_BINARY},
    };
    for (const Case& c : cases) {
        WriteHostFile(kExpanded, "an older file that the expansion replaces");
        DWORD packedSize = WriteBackup(c.bytes, c.mode);
        ASSERT_EQ(ExpandBackup(packedSize), SQPACK_OK) << c.what;
        EXPECT_TRUE(ReadHostFile(kExpanded) == c.bytes) << c.what;
    }
    EXPECT_LT(WriteBackup(IniText(1 << 20), SQPACK_MODE_TEXT), (1u << 20) / 4) << "text shrinks";
}

TEST_F(SqPackTest, DamagedOrMiscountedDataFailsAndLeavesTheDestinationAsItWas) {
    const std::string original = IniText(200000);
    DWORD packedSize = WriteBackup(original, SQPACK_MODE_TEXT);
    const std::string backup = ReadHostFile(kBackup);
    // The offset counts from the packed header: 0 hits dwMagic, 8 dwLength and 12 dwChecksum. At 8
    // the low byte of 200000 turns from 0x40 to 0x60, so the header promises 200032 bytes and the
    // final length check fails.
    auto flipped = [&](size_t offsetInPacked) {
        std::string bytes = backup;
        bytes[kBackupHeaderSize + offsetInPacked] ^= 0x20;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string file;
        DWORD count;
    };
    // The cases reach different checks. packedSize - 2 lies in the four-byte Adler-32 that closes
    // a zlib stream, the halved file makes ReadExactly run short, and the eight characters of
    // "trailing" are left over after the stream's end.
    const Case cases[] = {
        {"a byte flipped in the stream", flipped(packedSize / 2), packedSize},
        {"a byte flipped in the stream's last bytes", flipped(packedSize - 2), packedSize},
        {"another original length", flipped(8), packedSize},
        {"another checksum", flipped(12), packedSize},
        {"not compressed data", flipped(0), packedSize},
        {"one byte cut off", backup, packedSize - 1},
        {"cut in half", backup.substr(0, kBackupHeaderSize + packedSize / 2), packedSize},
        {"a count past the data", backup + "trailing", packedSize + 8},
        {"shorter than a header", backup, 10},
    };
    for (const Case& c : cases) {
        WriteHostFile(kBackup, c.file);
        WriteHostFile(kExpanded, "the live file");
        // Any error code will do; what matters is that the live file survives and no temporary
        // file is left.
        EXPECT_NE(ExpandBackup(c.count), SQPACK_OK) << c.what;
        EXPECT_EQ(ReadHostFile(kExpanded), "the live file") << c.what;
        EXPECT_FALSE(HostFileExists("C:\\DATA\\EXPANDED.$SQ")) << c.what;
    }
}

TEST_F(SqPackTest, BadArgumentsAndUnreadableSourcesAreReported) {
    WriteHostFile(kSource, "text");
    EXPECT_EQ(m_compress(0, kSource, kPacked, 2, 0, 0), SQPACK_ERROR_ARGUMENT) << "modes are 0 and 1";
    EXPECT_EQ(m_compress(0, nullptr, kPacked, 0, 0, 0), SQPACK_ERROR_ARGUMENT);
    EXPECT_EQ(m_compress(0, "C:\\DATA\\MISSING.BIN", kPacked, 0, 0, 0), SQPACK_ERROR_SOURCE);
    EXPECT_EQ(m_compress(0, kSource, "C:\\NOWHERE\\PACKED.BIN", 0, 0, 0), SQPACK_ERROR_DESTINATION);
    EXPECT_FALSE(HostFileExists(kPacked));
    EXPECT_EQ(m_expand(0, nullptr, 100, kExpanded, 0, 0, 0, 0), SQPACK_ERROR_ARGUMENT);
    // The count of 100 passes the size check, so the invalid handle is reached and ReadFile fails.
    long closed = reinterpret_cast<long>(INVALID_HANDLE_VALUE);
    EXPECT_EQ(m_expand(0, &closed, 100, kExpanded, 0, 0, 0, 0), SQPACK_ERROR_SOURCE);
}

}  // namespace
