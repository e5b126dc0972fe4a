// Several programs changing one record file at the same moment: every change lands.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <win32/kernel.h>

#include "ControlObjectManager.h"
#include "datbox_test.h"

namespace datbox_test {
namespace {

// Forks child processes that change the same record files at once, then checks from the parent
// that no record was lost and no ID was handed out twice. RunTogether starts one child per body
// and folds their exit codes into one answer. Each body builds its own file objects after the
// fork, so the processes meet only in the files on disk. The parent has to create the shared file
// before the fork, and it reads the results after both children have been waited for.
class ConcurrentChangeTest : public DatboxTest {
protected:
    // Runs each body in a process of its own, all at once; true when every one
    // returned 0.
    static bool RunTogether(const std::vector<std::function<int()>>& bodies) {
        // Empties the output buffers before forking, so that no child inherits pending text and
        // prints it a second time.
        fflush(nullptr);
        std::vector<pid_t> children;
        for (const auto& body : bodies) {
            pid_t pid = fork();
            // _exit ends the child right here, without running the exit handlers or going on with
            // the parent's tests.
            if (pid == 0) _exit(body());
            children.push_back(pid);
        }
        bool allDone = true;
        for (pid_t pid : children) {
            int status = 0;
            // waitpid stands first and allDone last, so a failed child does not keep the later
            // ones from being waited for.
            allDone = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && allDone;
        }
        return allDone;
    }
};

constexpr DWORD kRecordsPerProgram = 500;

TEST_F(ConcurrentChangeTest, TwoProgramsAddingRecordsAtOnceLoseNone) {
    CSnapshotFile file(kDataDirectory);
    ASSERT_TRUE(file.Create(CFileManager::MODE_READWRITE));
    auto addRecords = [](DWORD dwFirstID) {
        return [dwFirstID] {
            CSnapshotFile mine(kDataDirectory);
            if (!mine.Open(CFileManager::MODE_READWRITE)) return 1;
            for (DWORD id = dwFirstID; id < dwFirstID + kRecordsPerProgram; ++id) {
                tagSNAPSHOTINFO record = Snapshot(id);
                if (!mine.Add(&record)) return 2;
            }
            return 0;
        };
    };
    // The ID ranges touch but do not overlap: 1 to 500 for one program and 501 to 1000 for the
    // other.
    ASSERT_TRUE(RunTogether({addRecords(1), addRecords(1 + kRecordsPerProgram)}));

    ASSERT_TRUE(file.Open(CFileManager::MODE_READ));
    std::vector<DWORD> ids = WalkIDs(file);
    EXPECT_EQ(ids.size(), 2 * kRecordsPerProgram);
    std::sort(ids.begin(), ids.end());
    // With 1000 sorted IDs, index i must hold i + 1; a lost or doubled record shifts the rest and
    // shows at once.
    for (DWORD i = 0; i < ids.size(); ++i) ASSERT_EQ(ids[i], i + 1) << "every record, once";
    tagSNAPSHOTINFO record;
    DWORD pos = 0;
    for (int more = file.GetFirst(&record, &pos); more; more = file.GetNext(&record, &pos))
        ASSERT_TRUE(IsWholeSnapshot(record)) << record.dwObjectID;
}

TEST_F(ConcurrentChangeTest, TwoProgramsTakingIDsAtOnceNeverGetTheSameOne) {
    CControlObjectManager controls(kDataDirectory);
    ASSERT_TRUE(controls.CreateControlRecords());
    constexpr DWORD kIDsPerProgram = 200;
    // Each program notes the IDs it got in a record file of its own.
    auto takeIDs = [](LPCSTR lpszNoted) {
        return [lpszNoted] {
            CControlObjectManager mine(kDataDirectory);
            CSnapshotFile noted(lpszNoted);
            if (!noted.Create(CFileManager::MODE_READWRITE)) return 1;
            for (DWORD i = 0; i < kIDsPerProgram; ++i) {
                tagSNAPSHOTINFO record = Snapshot(mine.GenerateNewID(CONTROL_TAG_SHOT));
                // GenerateNewID answers 0 when it fails, and the record carries that 0 as its ID.
                if (record.dwObjectID == 0 || !noted.Add(&record)) return 2;
            }
            return 0;
        };
    };
    ASSERT_TRUE(RunTogether({takeIDs("C:\\DATA\\FIRST.DAT"), takeIDs("C:\\DATA\\SECOND.DAT")}));

    std::vector<DWORD> ids;
    for (LPCSTR lpszNoted : {"C:\\DATA\\FIRST.DAT", "C:\\DATA\\SECOND.DAT"}) {
        CSnapshotFile noted(lpszNoted);
        ASSERT_TRUE(noted.Open(CFileManager::MODE_READ));
        for (DWORD id : WalkIDs(noted)) ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), 2 * kIDsPerProgram);
    for (DWORD i = 0; i < ids.size(); ++i) ASSERT_EQ(ids[i], i + 1) << "every ID, once";
    // The two programs used up 1 to 400 between them, so the next ID is 401.
    EXPECT_EQ(controls.GenerateNewID(CONTROL_TAG_SHOT), 2 * kIDsPerProgram + 1);
}

}  // namespace
}  // namespace datbox_test
