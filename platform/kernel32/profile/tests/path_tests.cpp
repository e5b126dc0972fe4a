// A file name means what the folders hold at each call, though its resolution is kept
// between calls.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <thread>

#include "profile_test.h"

namespace w95 {
namespace {

namespace fs = std::filesystem;

// Lies in a folder of its own, which the tests create, replace or link without touching the rest
// of the machine.
constexpr const char* kDataFile = "C:\\DATA\\TEST.INI";

// One way to change the folders behind the program's back, with what the next read and the next
// write must then give.
struct FolderChange {
    const char* what;
    // Changes the machine's C:\DATA on the host; `outside` is a folder outside the machine.
    std::function<void(const fs::path& data, const fs::path& outside)> change;
    const char* valueAfter;
    // Whether a new key can still be written. It is false where the path has come to lead out of
    // the machine.
    bool writableAfter;
};

// GoogleTest finds this function by the type of its argument and prints the description. Without
// it, the parameter would be shown as raw bytes.
void PrintTo(const FolderChange& change, std::ostream* out) {
    *out << change.what;
}

class ProfilePathTest : public ProfileTest, public ::testing::WithParamInterface<FolderChange> {};

// The first read makes the resolution of the path known, then the change is made directly on the
// host. The next read and write must follow the folders as they are now, not as they were at the
// first read.
TEST_P(ProfilePathTest, AChangeOfTheFoldersOnTheWayIsSeenAtTheNextCall) {
    fs::path data = HostPath("C:\\DATA");
    fs::create_directory(data);
    // Built from the root's own path with a suffix, so it is a neighbour of the machine's root and
    // not a folder within it.
    fs::path outside = Root() + "-outside";
    fs::create_directory(outside);
    WriteHostFile(std::string(kDataFile), "[S]\r\nK=before\r\n");
    // Old enough folders that their stamps alone tell the next change.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    ASSERT_EQ(Get("S", "K", kDataFile), "before");

    GetParam().change(data, outside);
    EXPECT_EQ(Get("S", "K", kDataFile), GetParam().valueAfter) << GetParam().what;
    EXPECT_EQ(Set("S", "New", "1", kDataFile), GetParam().writableAfter ? TRUE : FALSE) << GetParam().what;
    Flush(kDataFile);
    // Lies beside the machine's root, so the test removes it itself.
    fs::remove_all(outside);
}

TEST_F(ProfileTest, APendingFileTakenFromALongUnchangedFolderStaysAway) {
    fs::path data = HostPath("C:\\DATA");
    fs::create_directory(data);
    WriteHostFile(std::string(kDataFile), "[S]\r\nK=before\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // Two writes leave changes pending, the second after the path has already been resolved once.
    ASSERT_TRUE(Set("S", "K", "pending", kDataFile));
    ASSERT_TRUE(Set("S", "K2", "pending", kDataFile));
    fs::remove(data / "TEST.INI");
    // The pending values go with the removed file: the read gives the default and not "pending".
    EXPECT_EQ(Get("S", "K", kDataFile), "<default>");
    // The flush must not bring the file back from the cache.
    Flush(kDataFile);
    EXPECT_FALSE(fs::exists(data / "TEST.INI"));
}

TEST_F(ProfileTest, AFolderSpelledAsAskedTakesOverFromOneFoundUnderAnotherSpelling) {
    fs::path data = HostPath("C:\\DATA");
    fs::create_directory(data);
    WriteHostFile(std::string(kDataFile), "[S]\r\nK=capitals\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // Only DATA exists at this point, so the lower-case name is matched without regard to case,
    // and the result may be kept for later calls.
    ASSERT_EQ(Get("S", "K", "C:\\data\\TEST.INI"), "capitals");
    // A second folder that differs only in case, which needs a host file system that tells the two
    // apart. The exact spelling must now win over the match found earlier.
    fs::create_directory(data.parent_path() / "data");
    std::FILE* file = std::fopen((data.parent_path() / "data" / "TEST.INI").c_str(), "wb");
    std::fputs("[S]\r\nK=as asked\r\n", file);
    std::fclose(file);
    EXPECT_EQ(Get("S", "K", "C:\\data\\TEST.INI"), "as asked");
}

// Writes on the host without going through the profile functions, so they can learn of the change
// only from the folders. The binary mode keeps the CR LF ends as given.
void WriteFile(const fs::path& path, const char* text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs(text, file);
    std::fclose(file);
}

// In the first two cases the new file lies within the machine, so it is read and can be written.
// In the last two a link leads out of the machine, so the file counts as missing for reads and
// refuses writes.
INSTANTIATE_TEST_SUITE_P(Changes, ProfilePathTest,
                         ::testing::Values(FolderChange{"the file removed, another spelling of it written",
                                                        [](const fs::path& data, const fs::path&) {
                                                            fs::remove(data / "TEST.INI");
                                                            WriteFile(data / "test.ini", "[S]\r\nK=other spelling\r\n");
                                                        },
                                                        "other spelling", true},
                                           FolderChange{"the folder moved away, another put in its place",
                                                        [](const fs::path& data, const fs::path& outside) {
                                                            // The old folder lives on under another path with
                                                            // K=before in it. An answer of "before" would mean
                                                            // that the kept resolution still led to the moved
                                                            // folder.
                                                            fs::rename(data, outside / "OLD");
                                                            fs::create_directory(data);
                                                            WriteFile(data / "TEST.INI", "[S]\r\nK=new folder\r\n");
                                                        },
                                                        "new folder", true},
                                           FolderChange{"the folder moved out of the machine and linked to",
                                                        [](const fs::path& data, const fs::path& outside) {
                                                            fs::rename(data, outside / "DATA");
                                                            // The link leads to the very file read before, with
                                                            // the same content. Only its place outside the
                                                            // machine makes the answer the default.
                                                            fs::create_directory_symlink(outside / "DATA", data);
                                                        },
                                                        "<default>", false},
                                           FolderChange{"the file replaced by a link out of the machine",
                                                        [](const fs::path& data, const fs::path& outside) {
                                                            // The target holds a value of its own, so a read
                                                            // that followed the link would answer "outside" and
                                                            // not the default.
                                                            WriteFile(outside / "TEST.INI", "[S]\r\nK=outside\r\n");
                                                            fs::remove(data / "TEST.INI");
                                                            fs::create_symlink(outside / "TEST.INI", data / "TEST.INI");
                                                        },
                                                        "<default>", false}),
                         [](const ::testing::TestParamInfo<FolderChange>& info) {
                             // The descriptions hold blanks and commas, which GoogleTest does not
                             // allow in test names, so the index is used instead.
                             return "Change" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace w95
