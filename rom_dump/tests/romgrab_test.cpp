/*
 * Runs a built _ROMGRAB.EXE under DOSBox and checks the file it dumps, its output and its exit
 * code; one test reads the executable's MZ header without running it. The fixture makes a fresh
 * directory for each test, with subdirectories that serve as the DOS drives, so files written by
 * the program can be read straight from the host. W95_BUILD_DIR must point at the build tree.
 */
#include "tools/w95/dos_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDumpSize = 2048;
// Output is compared as a whole, so the space before the line end and the CR LF count too.
const char* const kNoMemoryMessage = "Insufficient memory available - _romgrab.exe \r\n";

fs::path BuiltRomgrab() {
    const char* buildDir = std::getenv("W95_BUILD_DIR");
    // Without the variable the path is empty, so the callers' first assertion fails with a message
    // instead of a null pointer reaching fs::path.
    return buildDir == nullptr ? fs::path() : fs::path(buildDir) / "suite" / "_ROMGRAB.EXE";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

unsigned Byte(const std::string& bytes, std::size_t offset) {
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xAA stays 170. at() throws
    // when the offset lies past the end.
    return static_cast<unsigned char>(bytes.at(offset));
}

unsigned Word(const std::string& bytes, std::size_t offset) {
    // Low byte first; + binds tighter than <<, and << tighter than |. The bytes 0x34 0x12 give
    // 0x34 | 0x1200 = 0x1234.
    return Byte(bytes, offset) | Byte(bytes, offset + 1) << 8;
}

// A machine with C: (the tool and two helpers in C:\TOOLS, an empty C:\WORK) and a
// CD-ROM drive D:.
class RomgrabTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(BuiltRomgrab()))
            << "no built _ROMGRAB.EXE at \"" << BuiltRomgrab().string() << "\" (W95_BUILD_DIR)";
        std::string pattern = (fs::temp_directory_path() / "romgrab-test-XXXXXX").string();
        // mkdtemp replaces the X's in pattern itself, so the real name can be stored only after
        // the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        const fs::path tools = m_root / "C" / "TOOLS";
        fs::create_directories(tools);
        fs::create_directories(m_root / "C" / "WORK");
        fs::create_directories(m_root / "D");
        fs::copy_file(BuiltRomgrab(), tools / "_ROMGRAB.EXE");
        for (const char* helper : {"ROMSIZE.COM", "LOWMEM.COM"})
            fs::copy_file(fs::path(ROMGRAB_FIXTURE_DIR) / helper, tools / helper);
    }

    void TearDown() override { fs::remove_all(m_root); }

    w95::DosRunResult Run(const std::string& program, const std::string& currentDirectory,
                          std::vector<std::string> args = {}) const {
        return w95::RunDosProgram({{{'C', (m_root / "C").string(), false}, {'D', (m_root / "D").string(), true}},
                                   program,
                                   currentDirectory,
                                   std::move(args)});
    }

    w95::DosRunResult RunRomgrab(const std::string& currentDirectory = "C:\\WORK") const {
        return Run("C:\\TOOLS\\_ROMGRAB.EXE", currentDirectory);
    }

    fs::path DumpFile() const { return m_root / "C" / "WORK" / "DMMBIOSX"; }

    fs::path m_root;
};

TEST(RomgrabExecutable, HasAConsistentMzHeader) {
    const std::string exe = ReadFile(BuiltRomgrab());
    ASSERT_GE(exe.size(), 28u) << "no built _ROMGRAB.EXE at \"" << BuiltRomgrab().string() << '"';
    EXPECT_EQ(exe.substr(0, 2), "MZ");

    const unsigned lastPageBytes = Word(exe, 2);
    const unsigned pages = Word(exe, 4);
    const unsigned relocations = Word(exe, 6);
    const unsigned headerSize = Word(exe, 8) * 16;
    const unsigned minimumExtra = Word(exe, 10) * 16;
    const unsigned ss = Word(exe, 14), sp = Word(exe, 16), ip = Word(exe, 20), cs = Word(exe, 22);
    const unsigned relocationTable = Word(exe, 24);

    // Rounds up to whole 512-byte pages: 1025 bytes make (1025 + 511) / 512 = 3 pages, with 1025 %
    // 512 = 1 byte in the last.
    EXPECT_EQ(pages, (exe.size() + 511) / 512);
    EXPECT_EQ(lastPageBytes, exe.size() % 512) << "0 stands for a full last page";
    ASSERT_GE(headerSize, 28u);
    ASSERT_LT(headerSize, exe.size());
    EXPECT_LE(relocationTable + 4 * relocations, headerSize);

    const std::size_t imageSize = exe.size() - headerSize;
    EXPECT_LT(cs * 16 + ip, imageSize) << "the entry point lies outside the image";
    // SS and CS count 16-byte paragraphs from the start of the image. The stack top must lie above
    // the image, yet within the extra memory the header asks for.
    EXPECT_GT(ss * 16 + sp, imageSize) << "the stack overlaps the image";
    EXPECT_LE(ss * 16 + sp, imageSize + minimumExtra) << "the stack lies beyond the memory asked for";
    EXPECT_EQ(sp % 2, 0u);
}

TEST_F(RomgrabTest, DumpsTheFirst2048BytesOfTheVideoBios) {
    const w95::DosRunResult result = RunRomgrab();
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");

    const std::string dump = ReadFile(DumpFile());
    ASSERT_EQ(dump.size(), kDumpSize);
    EXPECT_EQ(Byte(dump, 0), 0x55u);
    EXPECT_EQ(Byte(dump, 1), 0xAAu);
    EXPECT_NE(Byte(dump, 2), 0u) << "the ROM's size in 512-byte blocks";

    const w95::DosRunResult romSize = Run("C:\\TOOLS\\ROMSIZE.COM", "C:\\");
    ASSERT_TRUE(romSize.started) << romSize.error;
    // The helper reports the size byte as its exit code, so the dump is checked against the
    // emulated machine and not against a fixed value.
    EXPECT_EQ(Byte(dump, 2), static_cast<unsigned>(romSize.exitCode))
        << "the size byte differs from the one in DOSBox's video BIOS";
}

TEST_F(RomgrabTest, ASecondRunReplacesALongerFileWithTheSameDump) {
    ASSERT_TRUE(RunRomgrab().started);
    const std::string firstDump = ReadFile(DumpFile());
    // 5000 bytes exceed the 2048 of a dump, so a run that overwrote without truncating would leave
    // the old length. The temporary stream closes at the end of the statement, before the tool
    // starts.
    std::ofstream(DumpFile(), std::ios::binary) << std::string(5000, '\xEE');

    const w95::DosRunResult result = RunRomgrab();
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(fs::file_size(DumpFile()), kDumpSize);
    EXPECT_EQ(ReadFile(DumpFile()), firstDump);
}

TEST_F(RomgrabTest, OnAReadOnlyDriveItWritesNothingAndSaysNothing) {
    const w95::DosRunResult result = RunRomgrab("D:\\");
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(fs::is_empty(m_root / "D"));
}

// LOWMEM.COM starts the tool with a given number of paragraphs left free. 128 (the
// buffer's size) leaves too little once the tool's own image and environment are
// placed; 1024 is plenty, but only for a tool that gives back what the loader
// handed it beyond its own size.
TEST_F(RomgrabTest, NeedsItsBufferFromDosAndSaysWhenThereIsNone) {
    struct Case {
        const char* freeParagraphs;
        std::string output;
        bool dumped;
    };
    // A paragraph is 16 bytes: 128 of them are exactly the 2048 bytes of kDumpSize, 1024 are 16384
    // bytes.
    const Case cases[] = {
        {"128", kNoMemoryMessage, false},
        {"1024", "", true},
    };
    for (const Case& c : cases) {
        // Removes the dump of an earlier case, which would otherwise pass for this one's; a
        // missing file is no error.
        fs::remove(DumpFile());
        const w95::DosRunResult result =
            Run("C:\\TOOLS\\LOWMEM.COM", "C:\\WORK", {c.freeParagraphs, "C:\\TOOLS\\_ROMGRAB.EXE"});
        ASSERT_TRUE(result.started) << result.error;
        EXPECT_EQ(result.exitCode, 0) << c.freeParagraphs << " paragraphs free (254: not started)";
        EXPECT_EQ(result.output, c.output) << c.freeParagraphs << " paragraphs free";
        EXPECT_EQ(fs::exists(DumpFile()), c.dumped) << c.freeParagraphs << " paragraphs free";
    }
}

}  // namespace
