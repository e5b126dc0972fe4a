// The cache and the disk: what other processes see of a write, and when; what this
// process sees of theirs.
#include <cstdlib>
#include <thread>

#include "profile_test.h"

namespace w95 {
namespace {

TEST_F(ProfileTest, AChildsFlushedWriteIsSeenByTheParentThatHadTheFileCached) {
    ASSERT_TRUE(Set("S", "k", "parent"));
    Flush();
    ASSERT_EQ(Get("S", "k"), "parent");
    ASSERT_EQ(RunChild([] {
                  if (!Set("S", "k", "child!")) return 1;
                  Flush();
                  return 0;
              }),
              0);
    EXPECT_EQ(Get("S", "k"), "child!");
}

TEST_F(ProfileTest, TheParentsFlushedWriteIsSeenByAChild) {
    ASSERT_TRUE(Set("S", "k", "parent"));
    Flush();
    EXPECT_EQ(RunChild([] { return Get("S", "k") == "parent" ? 0 : 1; }), 0);
}

TEST_F(ProfileTest, AProcessThatEndsNormallyWritesWhatWasPending) {
    ASSERT_EQ(RunChild([] {
                  if (!Set("S", "k", "at exit")) return 1;
                  std::exit(0);
              }),
              0);
    EXPECT_EQ(Get("S", "k"), "at exit");
}

// The registry component consolidates the change log, writes a mark into another file
// and then copies the log as it lies on the disk.
TEST_F(ProfileTest, PendingChangesReachTheDiskWhenAnotherFileIsUsed) {
    ASSERT_TRUE(Set("Log", "k", "consolidated"));
    ASSERT_TRUE(Set("Quivane", "Co", "mark", "C:\\WINDOWS\\OTHER.INI"));
    EXPECT_EQ(ReadHostFile(kFile), "[Log]\r\nk=consolidated\r\n");
}

TEST_F(ProfileTest, AChangeOnTheDiskIsSeenEvenWhenTheSizeStaysTheSame) {
    WriteHostFile(kFile, "[S]\r\nk=1\r\n");
    ASSERT_EQ(Get("S", "k"), "1");
    WriteHostFile(kFile, "[S]\r\nk=2\r\n");
    EXPECT_EQ(Get("S", "k"), "2");
    SetHostFileTime(kFile, 946684800);  // an old time stamp, as an in-place writer may leave
    ASSERT_EQ(Get("S", "k"), "2");
    WriteHostFile(kFile, "[S]\r\nk=3\r\n");
    EXPECT_EQ(Get("S", "k"), "3");
}

TEST_F(ProfileTest, ADeletedFileReadsAsEmpty) {
    ASSERT_TRUE(Set("S", "k", "v"));
    Flush();
    ASSERT_TRUE(DeleteFileA(kFile));
    EXPECT_EQ(Get("S", "k"), "<default>");
    ASSERT_TRUE(Set("T", "k", "v"));
    EXPECT_EQ(FlushedText(), "[T]\r\nk=v\r\n");
}

TEST_F(ProfileTest, ThreadsWritingOneFileLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kKeys = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            std::string section = "Thread " + std::to_string(t);
            for (int k = 0; k < kKeys; ++k) {
                std::string key = "k" + std::to_string(k);
                Set(section.c_str(), key.c_str(), key.c_str());
                Get(section.c_str(), key.c_str());
            }
        });
    for (std::thread& thread : threads) thread.join();
    Flush();
    for (int t = 0; t < kThreads; ++t) {
        std::string section = "Thread " + std::to_string(t);
        EXPECT_EQ(KeyNames(section.c_str()).size(), static_cast<size_t>(kKeys)) << section;
    }
}

}  // namespace
}  // namespace w95
