// Sharing modes hold between every open of a file, in one process or in two of a machine,
// until the open's handle closes or its process ends.
#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

class SharingModesTest : public w95::TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        // Every test starts from the same known content, so a changed or emptied file shows.
        WriteHostFile("C:\\SHARED.DAT", "kept");
    }
    // Static, so that the lambdas run in a child process can call it without capturing the
    // fixture.
    static HANDLE Open(DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) {
        return CreateFileA("C:\\SHARED.DAT", access, share, nullptr, disposition, 0, nullptr);
    }
};

constexpr DWORD kRead = GENERIC_READ;
constexpr DWORD kWrite = GENERIC_WRITE;
constexpr DWORD kShareRead = FILE_SHARE_READ;
constexpr DWORD kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The first open is made and held while the second is tried; `allowed` is the second's expected
// outcome.
struct SharingCase {
    const char* what;
    DWORD firstAccess, firstShare;
    DWORD secondAccess, secondShare;
    bool allowed;
};

// The check goes both ways: the second open's access must be within what the first shares, and the
// first's access within what the second shares. In the fifth case the first shares everything, yet
// the second is refused because it does not share the writing already going on. An open with no
// access at all passes even where nothing is shared.
const SharingCase kSharingCases[] = {
    {"readers that share reading", kRead, kShareRead, kRead, kShareRead, true},
    {"a writer where only reading is shared", kRead, kShareRead, kWrite, kShareBoth, false},
    {"a writer where writing is shared", kRead, kShareBoth, kRead | kWrite, kShareBoth, true},
    {"a reader where nothing is shared", kRead | kWrite, 0, kRead, kShareBoth, false},
    {"a reader that does not share the first's writing", kWrite, kShareBoth, kRead, kShareRead, false},
    {"an open that neither reads nor writes", kRead | kWrite, 0, 0, 0, true},
};

TEST_F(SharingModesTest, ASecondOpenIsRefusedWhatTheFirstDoesNotShare) {
    for (const SharingCase& c : kSharingCases) {
        SCOPED_TRACE(c.what);
        HANDLE first = Open(c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open(c.secondAccess, c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed) << "in the same process";
        if (second == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        } else {
            // Closed before the child starts, so that the child is measured against the first open
            // alone.
            CloseHandle(second);
        }
        // The child answers 0 for opened, 1 for a sharing violation and 2 for another error, so a
        // failure for the wrong reason does not pass as a refusal.
        int child = RunChild([&c] {
            HANDLE other = Open(c.secondAccess, c.secondShare);
            if (other != INVALID_HANDLE_VALUE) return 0;
            return GetLastError() == ERROR_SHARING_VIOLATION ? 1 : 2;
        });
        EXPECT_EQ(child, c.allowed ? 0 : 1) << "in another process of the machine";
        CloseHandle(first);
        // The same request now succeeds, so it was the first open that stood in its way. It also
        // shows that the child's open ended with the child.
        HANDLE after = Open(c.secondAccess, c.secondShare);
        EXPECT_NE(after, INVALID_HANDLE_VALUE) << "let in once the first closed";
        CloseHandle(after);
    }
}

TEST_F(SharingModesTest, ARefusedOpenLeavesTheFileAsItWas) {
    HANDLE reader = Open(kRead, kShareRead);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Both dispositions empty an existing file, so the sharing check has to come before the
    // truncation.
    for (DWORD disposition : {CREATE_ALWAYS, TRUNCATE_EXISTING}) {
        EXPECT_EQ(Open(kRead | kWrite, kShareBoth, disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(ReadHostFile("C:\\SHARED.DAT"), "kept");
    CloseHandle(reader);
}

TEST_F(SharingModesTest, AnOpenFileIsNeitherDeletedNorRenamedNorReplaced) {
    WriteHostFile("C:\\OTHER.DAT", "other");
    // Reading and writing are shared but deleting is not, and deleting, renaming and replacing all
    // need the file's name to be given up.
    HANDLE open = Open(kRead, kShareBoth);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileA("C:\\SHARED.DAT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileA("C:\\SHARED.DAT", "C:\\MOVED.DAT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileExA("C:\\OTHER.DAT", "C:\\SHARED.DAT", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadHostFile("C:\\SHARED.DAT"), "kept");
    CloseHandle(open);
    // The call refused above succeeds once the handle is closed. SHARED.DAT is now the former
    // OTHER.DAT, which the next line deletes.
    EXPECT_TRUE(MoveFileExA("C:\\OTHER.DAT", "C:\\SHARED.DAT", MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(DeleteFileA("C:\\SHARED.DAT"));
}

TEST_F(SharingModesTest, TheOpensOfAProcessThatEndedAreLetGo) {
    // The child ends without closing its handle.
    EXPECT_EQ(RunChild([] { return Open(kRead | kWrite, 0) != INVALID_HANDLE_VALUE ? 0 : 1; }), 0);
    // The child opened the file sharing nothing, and so does this call: it can succeed only if the
    // child's open went with its process.
    HANDLE writer = Open(kRead | kWrite, 0);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
}

}  // namespace
