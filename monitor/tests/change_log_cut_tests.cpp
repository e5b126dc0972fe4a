// The change log cut short: a writer killed before any of its writes, renames or flushes
// to the log leaves a log that HIVLER reads, whose records are numbered from 1 without a
// gap and counted but for the last at most; the next session goes on from the count.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "hivler.h"
#include "testing/cut_point.h"
#include "testing/host_command.h"
#include "testing/test_machine.h"

namespace monitor_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLog = "C:\\WINDOWS\\VADIDI.INI";
constexpr const char* kCopy = "C:\\WINDOWS\\CUTLOG.INI";
constexpr const char* kProgram = "C:\\WRITER\\LOGWRITE.EXE";
// Enough for the count and both lengths to gain a digit.
constexpr const char* kRecords = "14";
constexpr const char* kMoreRecords = "3";

class ChangeLogCutTest : public w95::TestMachine {
protected:
    void SetUp() override {
        w95::TestMachine::SetUp();
        fs::create_directories(HostPath("C:\\WRITER"));
        fs::copy_file(LOG_WRITER_PROGRAM, HostPath(kProgram));
    }

    int Write(const char* records) const { return w95::RunW95({"run", Root(), kProgram, records}).exitCode; }

    // The numbers of the log's records in file order; each must follow the one before.
    static std::vector<unsigned long> RecordNumbers() {
        std::vector<char> names(1 << 16);
        GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), kLog);
        std::vector<unsigned long> numbers;
        for (const char* name = names.data(); *name; name += std::strlen(name) + 1)
            if (std::string(name) != "RM") numbers.push_back(std::strtoul(name + 3, nullptr, 10));
        return numbers;
    }

    // The log as it is: its records numbered 1, 2, ... and all counted but the last at
    // most; HIVLER consolidates a copy of it.
    void ExpectSoundLog() const {
        if (!HostFileExists(kLog)) return;
        std::vector<unsigned long> numbers = RecordNumbers();
        for (size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], i + 1);
        UINT counted = GetPrivateProfileIntA("RM", "LogCount", 0, kLog);
        EXPECT_TRUE(counted == numbers.size() || counted + 1 == numbers.size()) << counted;
        ASSERT_TRUE(CopyFileA(kLog, kCopy, FALSE));
        EXPECT_EQ(ParseRegistryOutPut(kCopy), static_cast<DWORD>(HIVLER_SUCCESS));
        DeleteFileA(kCopy);
    }
};

TEST_F(ChangeLogCutTest, AWriterKilledAtAnyPointLeavesALogThatIsReadAndContinued) {
    for (w95::CutPoint cut :
         {w95::CutPoint{"write", 0, "VADIDI", "LOGWRITE"}, w95::CutPoint{"rename", 0, "VADIDI", "LOGWRITE"},
          w95::CutPoint{"fsync", 0, "VADIDI", "LOGWRITE"}}) {
        int nPoints = 0;
        DeleteFileA(kLog);
        {
            w95::ScopedCut counting(cut);
            ASSERT_EQ(Write(kRecords), 0);
            nPoints = counting.Reached();
        }
        ASSERT_GT(nPoints, 0) << cut.op;
        for (cut.at = 1; cut.at <= nPoints; ++cut.at) {
            SCOPED_TRACE(cut.op + " " + std::to_string(cut.at));
            DeleteFileA(kLog);
            {
                w95::ScopedCut cutting(cut);
                EXPECT_NE(Write(kRecords), 0) << "the writer was cut";
            }
            ExpectSoundLog();
            ASSERT_EQ(Write(kMoreRecords), 0);
            ExpectSoundLog();
            EXPECT_EQ(GetPrivateProfileIntA("RM", "LogCount", 0, kLog), RecordNumbers().size());
        }
    }
}

}  // namespace
}  // namespace monitor_test
