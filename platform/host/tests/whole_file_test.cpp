// Whole-file reads and file stamps.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>

#include "host/whole_file.h"
#include "host_folder.h"

namespace w95::host {
namespace {

class WholeFileTest : public HostFolderTest {
protected:
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    FileStamp Stamp(const std::string& name) {
        FileStamp stamp;
        int error = 0;
        EXPECT_TRUE(StampOfPath(PathOf(name), stamp, error)) << name;
        return stamp;
    }
    // Gives the file modification times one second apart, whatever the clock's tick.
    void SetModified(const std::string& name, time_t seconds) {
        // The first entry is the access time, the second the modification time; only the second is
        // part of a stamp.
        timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, PathOf(name).c_str(), times, 0), 0);
    }
};

TEST_F(WholeFileTest, ReadsEveryByteWithTheStampOfWhatItRead) {
    // With chunks of 65536 bytes this takes three full reads and one of 3392 bytes. The NUL at the
    // start would cut the text short if it were handled as a C string, and 131072 is the first
    // byte of the third chunk.
    std::string bytes(200000, 'x');  // more than one read's chunk
    bytes[0] = '\0';
    bytes[131072] = '\n';
    Put("big.bin", bytes);
    std::string read;
    FileStamp stamp;
    int error = 0;
    ASSERT_TRUE(ReadWholeFile(PathOf("big.bin"), read, stamp, error));
    EXPECT_EQ(read, bytes);
    // Reading may move the access time, which a stamp does not hold, so a look after the read
    // still matches.
    EXPECT_EQ(stamp, Stamp("big.bin"));
    EXPECT_EQ(stamp.size, static_cast<off_t>(bytes.size()));
}

// Files of /proc say they are empty and are not.
TEST_F(WholeFileTest, ReadsFilesWhoseSizeSaysNothing) {
    std::string read;
    int error = 0;
    // The reported size only reserves memory; the read loop goes on until read returns 0, which is
    // why these bytes arrive.
    ASSERT_TRUE(ReadWholeFile("/proc/self/cmdline", read, error));
    EXPECT_FALSE(read.empty());
}

TEST_F(WholeFileTest, ReportsWhyAFileCannotBeRead) {
    Put("file", "text");
    ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0755), 0);
    const struct {
        std::string name;
        int error;
    } cases[] = {
        {"missing", ENOENT},
        {"file/below", ENOTDIR},
        {"folder", EISDIR},
    };
    // The first two fail at open. A folder can be opened for reading and even gives a stamp, so
    // its EISDIR comes from the first read.
    for (const auto& c : cases) {
        std::string read = "left over";
        int error = 0;
        EXPECT_FALSE(ReadWholeFile(PathOf(c.name), read, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST_F(WholeFileTest, AStampChangesWithEveryChangeOfTheFile) {
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"rewritten in place, same size",
         [&] {
             // Rewriting in place keeps inode and size, so only the times can differ. They are set
             // a billion seconds apart because two quick writes may fall in one clock tick.
             Put("a.ini", "same");
             SetModified("a.ini", 2000000000);
         }},
        {"replaced by another file",
         [&] {
             // Same size and same modification time as a.ini, which leaves the inode and the
             // change time to tell the two apart. Both files exist until the rename, so their
             // inodes differ.
             Put("b.ini", "same");
             SetModified("b.ini", 1000000000);
             ASSERT_EQ(rename(PathOf("b.ini").c_str(), PathOf("a.ini").c_str()), 0);
         }},
        {"made read-only", [&] { ASSERT_EQ(chmod(PathOf("a.ini").c_str(), 0444), 0); }},
        {"given an attribute", [&] { ASSERT_EQ(setxattr(PathOf("a.ini").c_str(), "user.w95.test", "1", 1, 0), 0); }},
        {"grown", [&] { std::ofstream(PathOf("a.ini"), std::ios::app) << "more"; }},
    };
    // Asked once before the loop, because the attribute case cannot run on a file system without
    // user attributes.
    bool attributes = HasUserAttributes();
    for (const auto& c : cases) {
        if (!attributes && std::string(c.change) == "given an attribute") continue;
        Put("a.ini", "same");
        SetModified("a.ini", 1000000000);
        FileStamp before = Stamp("a.ini");
        // Looking twice without a change must give equal stamps, or the inequality below would
        // prove nothing.
        EXPECT_EQ(Stamp("a.ini"), before) << "unchanged";
        c.make();
        EXPECT_NE(Stamp("a.ini"), before) << c.change;
    }
}

TEST_F(WholeFileTest, AMissingFileHasTheStampOfNoFileAndABadPathNone) {
    FileStamp stamp;
    // Set beforehand to show that the lookup resets the stamp instead of leaving it as it was.
    stamp.exists = true;
    int error = 0;
    EXPECT_TRUE(StampOfPath(PathOf("missing"), stamp, error));
    EXPECT_EQ(stamp, FileStamp());
    Put("file", "text");
    // A file stands where a folder should be, which gives ENOTDIR; only ENOENT counts as a missing
    // file.
    EXPECT_FALSE(StampOfPath(PathOf("file/below"), stamp, error));
    EXPECT_EQ(error, ENOTDIR);
}

}  // namespace
}  // namespace w95::host
