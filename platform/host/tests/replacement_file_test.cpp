// Replacing a file in one step: what the new file keeps of the old, and that nothing is
// left behind when the replacement does not happen.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "host/replacement_file.h"
#include "host/whole_file.h"
#include "host_folder.h"

namespace w95::host {
namespace {

class ReplacementFileTest : public HostFolderTest {
protected:
    void Put(const std::string& name, const std::string& bytes, mode_t mode) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the mode is set and the test goes on.
        std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc) << bytes;
        // chmod sets the exact mode; the one given at creation would be cut by the umask.
        ASSERT_EQ(chmod(PathOf(name).c_str(), mode), 0);
    }
    std::string Content(const std::string& name) {
        std::string bytes;
        int error = 0;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so needs a void
        // function.
        EXPECT_TRUE(ReadWholeFile(PathOf(name), bytes, error)) << name;
        return bytes;
    }
    mode_t Mode(const std::string& name) {
        struct stat info {};
        EXPECT_EQ(stat(PathOf(name).c_str(), &info), 0) << name;
        // Drops the file type bits and keeps the permissions with the set-id and sticky bits.
        return info.st_mode & 07777;
    }
};

// Umask for the length of a test.
class Umask {
public:
    // umask() returns the mask it replaces, which the destructor puts back. The mask belongs to
    // the whole process, so one left set would reach later tests.
    explicit Umask(mode_t mask) : m_old(umask(mask)) {}
    ~Umask() { umask(m_old); }

private:
    mode_t m_old;
};

TEST_F(ReplacementFileTest, TheNewFileKeepsTheOldOnesModeAndAttributes) {
    if (!HasUserAttributes()) GTEST_SKIP() << "the file system keeps no extended attributes";
    Put("WIN.INI", "old", 0640);
    // Two bytes without a terminator; the zeroed buffer below supplies it for the string
    // comparison.
    ASSERT_EQ(setxattr(PathOf("WIN.INI").c_str(), "user.w95.attributes", "21", 2, 0), 0);
    ino_t oldInode = 0;
    struct stat info {};
    ASSERT_EQ(stat(PathOf("WIN.INI").c_str(), &info), 0);
    oldInode = info.st_ino;

    int error = 0;
    // No mode is passed, so a new file would start from 0666; the 0640 expected below can only
    // come from the old file.
    ASSERT_TRUE(ReplaceWholeFile(PathOf("WIN.INI"), "new text", error)) << error;
    EXPECT_EQ(Content("WIN.INI"), "new text");
    EXPECT_EQ(Mode("WIN.INI"), 0640u);
    char value[8] = {};
    EXPECT_EQ(getxattr(PathOf("WIN.INI").c_str(), "user.w95.attributes", value, sizeof value), 2);
    EXPECT_STREQ(value, "21");
    ASSERT_EQ(stat(PathOf("WIN.INI").c_str(), &info), 0);
    // The old file and the temporary one exist side by side until the rename, so their inode
    // numbers must differ.
    EXPECT_NE(info.st_ino, oldInode) << "replaced, not rewritten in place";
    EXPECT_EQ(Names(), std::set<std::string>{"WIN.INI"}) << "no temporary file left";
}

// The mask 027 takes away group write and all rights of others: the default 0666 becomes 0640, and
// so does 0644.
TEST_F(ReplacementFileTest, ANewFileTakesTheGivenModeLessTheUmask) {
    Umask mask(027);
    int error = 0;
    ASSERT_TRUE(ReplaceWholeFile(PathOf("new.dat"), "bytes", error));
    EXPECT_EQ(Mode("new.dat"), 0640u);
    ASSERT_TRUE(ReplaceWholeFile(PathOf("hive.dat"), "bytes", error, nullptr, 0644));
    EXPECT_EQ(Mode("hive.dat"), 0640u);
    // The 0600 serves only to create the temporary file; fchmod then gives it the 0640 of the file
    // already there.
    ASSERT_TRUE(ReplaceWholeFile(PathOf("hive.dat"), "again", error, nullptr, 0600));
    EXPECT_EQ(Mode("hive.dat"), 0640u) << "a replaced file keeps its mode";
}

TEST_F(ReplacementFileTest, TheStampOfACommitIsThatOfTheFileInPlace) {
    Put("SYSTEM.INI", "old", 0644);
    FileStamp committed, now;
    int error = 0;
    ASSERT_TRUE(ReplaceWholeFile(PathOf("SYSTEM.INI"), "new", error, &committed));
    ASSERT_TRUE(StampOfPath(PathOf("SYSTEM.INI"), now, error));
    // Equality covers inode and change time too, so a stamp of the old file would not pass.
    EXPECT_EQ(committed, now);
}

TEST_F(ReplacementFileTest, AReplacementNotCommittedLeavesTheOldFileAndNoTemporary) {
    Put("WIN.INI", "old", 0644);
    {
        int error = 0;
        // The end of this block destroys the replacement without a Commit, and that is what
        // removes the temporary file before the checks below.
        std::optional<ReplacementFile> file = ReplacementFile::Begin(PathOf("WIN.INI"), error);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Write("half of the new", error));
        EXPECT_EQ(Names().size(), 2u) << "the temporary file is beside the old one";
    }
    EXPECT_EQ(Content("WIN.INI"), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"WIN.INI"});
}

// The cases fail at different steps. For "folder" the temporary file is made and written, and only
// the rename in Commit fails, so the destructor has to clean up; for the other two the temporary
// file cannot be opened at all.
TEST_F(ReplacementFileTest, AFailedReplacementIsReportedAndLeavesNothingBehind) {
    ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0755), 0);
    Put("file", "text", 0644);
    const struct {
        const char* name;
        int error;
    } cases[] = {
        {"folder", EISDIR},           // the rename cannot put a file over a folder
        {"missing/WIN.INI", ENOENT},  // no folder to write beside
        {"file/WIN.INI", ENOTDIR},
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_FALSE(ReplaceWholeFile(PathOf(c.name), "new", error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // Checked after each case, so a leftover is laid to the case that made it.
        EXPECT_EQ(Names(), (std::set<std::string>{"file", "folder"})) << c.name;
    }
    EXPECT_EQ(Content("file"), "text");
}

}  // namespace
}  // namespace w95::host
