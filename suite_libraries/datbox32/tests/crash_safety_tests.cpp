// What a writer that died leaves behind: a temporary file, or nothing but whole files.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <win32/kernel.h>

#include "datbox_test.h"

namespace datbox_test {
namespace {

using IDs = std::vector<DWORD>;

// Checks that readers meet whole record files even after a writer has died. One test plants a
// leftover temporary file and expects a normal update to get rid of it. The other kills a child
// that keeps changing the file and then examines the bytes, the order of the IDs and the contents
// of each record from the parent.
class CrashSafetyTest : public DatboxTest {
protected:
    CSnapshotFile m_file{kDataDirectory};
};

TEST_F(CrashSafetyTest, ATemporaryFileLeftByADeadWriterIsNeverReadAndIsReplaced) {
    WriteSnapshots({1, 2});
    tagSNAPSHOTINFO stray = Snapshot(99);
    // One whole record and three stray bytes: if this were read, ID 99 or an error would turn up
    // in the walk.
    WriteHostFile("C:\\DATA\\QVSNAPS.$$$", std::string(reinterpret_cast<const char*>(&stray), sizeof stray) + "cut");
    ASSERT_TRUE(m_file.Open(CFileManager::MODE_READWRITE));
    EXPECT_EQ(WalkIDs(m_file), (IDs{1, 2}));
    tagSNAPSHOTINFO changed = Snapshot(2, "changed");
    ASSERT_TRUE(m_file.Update(&changed));
    EXPECT_EQ(WalkIDs(m_file), (IDs{1, 2}));
    EXPECT_FALSE(HostFileExists("C:\\DATA\\QVSNAPS.$$$"));
}

// A child changes the file without pause until it is killed; whenever that happens, the
// file holds whole records, each as one write made it.
TEST_F(CrashSafetyTest, AWriterKilledInTheMiddleOfChangesLeavesAWholeFile) {
    WriteSnapshots({1, 2, 3});
    // Different delays let the kill land at different points of the writer's loop; the file is not
    // written anew between rounds.
    for (int delayMs : {2, 9, 23, 41}) {
        fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CSnapshotFile file(kDataDirectory);
            if (!file.Open(CFileManager::MODE_READWRITE)) _exit(1);
            for (DWORD generation = 1;; ++generation) {
                // Generation 1 updates ID 2, then adds and removes ID 101; generation 2 updates ID
                // 3 and uses ID 100. The three lasting records are changed in turn but never
                // removed.
                tagSNAPSHOTINFO record = Snapshot(1 + generation % 3, "generation " + std::to_string(generation));
                tagSNAPSHOTINFO extra = Snapshot(100 + generation % 2);
                if (!file.Update(&record) || !file.Add(&extra) || !file.Remove(extra.dwObjectID)) _exit(2);
            }
        }
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child's loop has no normal end, so an exit instead of a signal means that opening
        // (1) or a change (2) failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed: " << WEXITSTATUS(status);

        std::string bytes = ReadHostFile(kSnapshotFile);
        ASSERT_EQ(bytes.size() % sizeof(tagSNAPSHOTINFO), 0u) << "after " << delayMs << " ms";
        ASSERT_TRUE(m_file.Open(CFileManager::MODE_READ));
        IDs ids = WalkIDs(m_file);
        // More than three is allowed, since the kill may fall between Add and Remove and leave an
        // extra record behind the first three.
        ASSERT_GE(ids.size(), 3u);
        EXPECT_EQ(IDs(ids.begin(), ids.begin() + 3), (IDs{1, 2, 3}));
        tagSNAPSHOTINFO record;
        DWORD pos = 0;
        for (int more = m_file.GetFirst(&record, &pos); more; more = m_file.GetNext(&record, &pos))
            EXPECT_TRUE(IsWholeSnapshot(record)) << "record " << record.dwObjectID << " after " << delayMs << " ms";
    }
}

}  // namespace
}  // namespace datbox_test
