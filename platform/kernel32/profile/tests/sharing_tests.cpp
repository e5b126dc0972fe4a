// The cache and the disk: what other processes see of a write, and when; what this
// process sees of theirs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "profile_test.h"

namespace w95 {
namespace {

// Parent and child each have a cache of their own. "child!" has six characters like "parent", so
// the file keeps its size, and the size can't tell the parent that its cached copy is out of date.
TEST_F(ProfileTest, AChildsFlushedWriteIsSeenByTheParentThatHadTheFileCached) {
    ASSERT_TRUE(Set("S", "k", "parent"));
    Flush();
    ASSERT_EQ(Get("S", "k"), "parent");
    ASSERT_EQ(RunChild([] {
                  // The child answers with its exit code: 0 for success, another number for the
                  // step that failed.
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
                  // std::exit runs the exit handlers and the destructors of static objects. No
                  // Flush is called here, so the value has to go out during that ending.
                  std::exit(0);
              }),
              0);
    EXPECT_EQ(Get("S", "k"), "at exit");
}

// The registry component consolidates the change log, writes a mark into another file
// and then copies the log as it lies on the disk.
TEST_F(ProfileTest, PendingChangesReachTheDiskWhenAnotherFileIsUsed) {
    // No flush stands between these writes and the reading: the second Set, on another file, has
    // to push out the first file's change.
    ASSERT_TRUE(Set("Log", "k", "consolidated"));
    ASSERT_TRUE(Set("Scheduler", "Co", "mark", "C:\\WINDOWS\\OTHER.INI"));
    EXPECT_EQ(ReadHostFile(kFile), "[Log]\r\nk=consolidated\r\n");
}

// All three texts are ten bytes long, so the size never gives a change away. The Get before each
// rewrite makes sure that the older text has been read before the disk changes.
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
    // [T] must stand alone afterwards: if the cached lines of the deleted file survived, [S] would
    // be written out again with it.
    ASSERT_TRUE(Set("T", "k", "v"));
    EXPECT_EQ(FlushedText(), "[T]\r\nk=v\r\n");
}

// A program changes a key, and before its change reaches the disk the file is deleted,
// moved or overwritten. What the program did to the file stands when it has ended, and
// while it runs it reads what is on the disk.
struct VanishPaths {
    // file and other are names for the Win32 functions; hostFile and hostOther are the same two
    // files as the C library calls need them.
    const char* file;  // the program's profile file
    const char* other;
    std::string hostFile;
    std::string hostOther;
};

// act runs in the child while k=1 is on the disk and k=2 is still pending, and returns false if
// the operation itself failed. name becomes part of the test's name, so it must be unique and made
// of letters and digits.
struct VanishCase {
    const char* name;
    std::function<bool(const VanishPaths&)> act;
    const char* readAfter;  // the key's value in the program after the act
    const char* fileAtEnd;  // null: no file
    const char* otherAtEnd;
};

class VanishTest : public ProfileTest, public ::testing::WithParamInterface<VanishCase> {};

// The files are checked only after the child has ended, so the checks cover what is written on the
// way out as well as the act. Exit code 3 means that the act failed, 4 that the child read the
// wrong value after it.
TEST_P(VanishTest, APendingChangeNeverBringsTheFileBack) {
    const VanishCase& c = GetParam();
    const char* other = "C:\\WINDOWS\\OTHER.INI";
    VanishPaths paths{kFile, other, HostPath(kFile), HostPath(other)};
    ASSERT_EQ(RunChild([&] {
                  if (!Set("S", "k", "1")) return 1;
                  Flush();
                  if (!Set("S", "k", "2")) return 2;
                  if (!c.act(paths)) return 3;
                  if (Get("S", "k") != c.readAfter) return 4;
                  std::exit(0);
              }),
              0);
    if (c.fileAtEnd)
        EXPECT_EQ(ReadHostFile(kFile), c.fileAtEnd);
    else
        EXPECT_FALSE(HostFileExists(kFile));
    if (c.otherAtEnd)
        EXPECT_EQ(ReadHostFile(other), c.otherAtEnd);
    else
        EXPECT_FALSE(HostFileExists(other));
}

// MoveFileA ends with k=2 in the other file but std::rename with k=1, since only the first passes
// through the functions that know of the pending change. After a deletion or a move the key reads
// as the default, as nothing is left at the old path.
INSTANTIATE_TEST_SUITE_P(
    Profile, VanishTest,
    ::testing::Values(VanishCase{"DeleteFileA", [](const VanishPaths& p) { return DeleteFileA(p.file) != FALSE; },
                                 "<default>", nullptr, nullptr},
                      VanishCase{"CRemove", [](const VanishPaths& p) { return std::remove(p.hostFile.c_str()) == 0; },
                                 "<default>", nullptr, nullptr},
                      VanishCase{"CUnlink", [](const VanishPaths& p) { return unlink(p.hostFile.c_str()) == 0; },
                                 "<default>", nullptr, nullptr},
                      VanishCase{"MoveFileATakesTheChangeAlong",
                                 [](const VanishPaths& p) { return MoveFileA(p.file, p.other) != FALSE; }, "<default>",
                                 nullptr, "[S]\r\nk=2\r\n"},
                      // A move made behind the functions' back loses the change, but leaves nothing behind.
                      VanishCase{"CRename",
                                 [](const VanishPaths& p) {
                                     return std::rename(p.hostFile.c_str(), p.hostOther.c_str()) == 0;
                                 },
                                 "<default>", nullptr, "[S]\r\nk=1\r\n"},
                      VanishCase{"CopyFileAOverIt",
                                 [](const VanishPaths& p) {
                                     FILE* out = std::fopen(p.hostOther.c_str(), "wb");
                                     if (!out) return false;
                                     std::fputs("[S]\r\nk=copied\r\n", out);
                                     std::fclose(out);
                                     // FALSE lets the copy replace an existing file; the pending
                                     // k=2 must not be laid over the copied text afterwards.
                                     return CopyFileA(p.other, p.file, FALSE) != FALSE;
                                 },
                                 "copied", "[S]\r\nk=copied\r\n", "[S]\r\nk=copied\r\n"}),
    [](const ::testing::TestParamInfo<VanishCase>& info) { return std::string(info.param.name); });

// The move names the folder and not the file, so the pending change has to be found by the folder
// part of its path. If it stayed with the old path, the exit would lose it or bring C:\DATA back.
TEST_F(ProfileTest, MovingTheFolderOfAPendingFileTakesTheChangeAlong) {
    ASSERT_TRUE(CreateDirectoryA("C:\\DATA", nullptr));
    ASSERT_EQ(RunChild([] {
                  if (!Set("S", "k", "v", "C:\\DATA\\X.INI")) return 1;
                  if (!MoveFileA("C:\\DATA", "C:\\MOVED")) return 2;
                  std::exit(0);
              }),
              0);
    EXPECT_EQ(ReadHostFile("C:\\MOVED\\X.INI"), "[S]\r\nk=v\r\n");
    EXPECT_FALSE(HostFileExists("C:\\DATA"));
}

TEST_F(ProfileTest, AFileDeletedBeforeItsFirstWriteReachedTheDiskStaysDeleted) {
    // No Flush comes before the deletion, yet DeleteFileA must succeed, and the exit must not
    // create the file from the pending value.
    ASSERT_EQ(RunChild([] {
                  if (!Set("S", "k", "v")) return 1;
                  if (!DeleteFileA(kFile)) return 2;
                  if (Get("S", "k") != "<default>") return 3;
                  std::exit(0);
              }),
              0);
    EXPECT_FALSE(HostFileExists(kFile));
}

// unlink goes past the Win32 functions, so the next Set has to notice for itself that the file is
// gone. Neither the flushed old=1 nor the waiting pending=2 may come along.
TEST_F(ProfileTest, AWriteAfterTheFileWasDeletedStartsANewFile) {
    std::string hostPath = HostPath(kFile);
    ASSERT_EQ(RunChild([&] {
                  if (!Set("S", "old", "1")) return 1;
                  Flush();
                  if (!Set("S", "pending", "2")) return 2;
                  if (unlink(hostPath.c_str()) != 0) return 3;
                  if (!Set("S", "new", "3")) return 4;
                  std::exit(0);
              }),
              0);
    EXPECT_EQ(ReadHostFile(kFile), "[S]\r\nnew=3\r\n");
}

// Each thread has its own section, so the threads share the file but no key. A write lost to
// another thread would show as fewer than 100 keys in a section.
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
