/*
 * Checks events, threads, mutexes and queued calls within a process. Most waits use a timeout of 0
 * to read an object's state without blocking, or a generous limit where another thread has to act
 * first. Since a successful wait can change the object, by clearing an auto-reset event or
 * deepening a mutex's ownership, the order of the waits is part of what is tested.
 */
#include <atomic>
#include <vector>

#include <win32/win32.h>
#include "testing/test_machine.h"
#include "testing/wait_for.h"

namespace {

class SyncTest : public w95::TestMachine {};

// Has no lock: the one test that uses it queues the call to its own thread, so the same thread
// writes and reads it.
std::vector<ULONG_PTR> g_calls;

void WINAPI RecordCall(ULONG_PTR data) {
    g_calls.push_back(data);
}

TEST_F(SyncTest, AutoResetEventsReleaseOneWaitManualResetOnesStaySet) {
    HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    HANDLE manual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    // The wait before this one succeeded and thereby cleared the event.
    EXPECT_EQ(WaitForSingleObject(automatic, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    ResetEvent(manual);
    HANDLE both[] = {automatic, manual};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    // `manual` is set but `automatic` was used up by the first wait, so not all are signaled.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(automatic);
    CloseHandle(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(SyncTest, ThreadsRunAndReportTheirExitCode) {
    std::atomic<int> ran{0};
    DWORD id = 0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            // Points at a local of the test, which stays valid because the test waits for the
            // thread before it returns.
            ++*static_cast<std::atomic<int>*>(parameter);
            return 42;
        },
        &ran, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(ran.load(), 1);
    CloseHandle(thread);
}

TEST_F(SyncTest, AForkedChildRunsOnAThreadOfItsOwn) {
    DWORD parent = GetCurrentThreadId();
    EXPECT_EQ(RunChild([parent] { return GetCurrentThreadId() != parent ? 0 : 1; }), 0);
}

TEST_F(SyncTest, MutexesAreOwnedRecursivelyByOneThread) {
    // Owned from creation, and the wait below adds a second level. Creating it again under another
    // spelling adds none, so two releases succeed and the third fails.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "QvTestMutex");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "the owner may wait again";
    HANDLE again = CreateMutexA(nullptr, FALSE, "qvtestmutex");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    // The thread returns its wait result as its exit code, which is how the test learns what
    // another thread sees.
    HANDLE other = CreateThread(
        nullptr, 0, [](LPVOID m) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(m), 0); }, mutex, 0,
        nullptr);
    WaitForSingleObject(other, 5000);
    DWORD code = 0;
    GetExitCodeThread(other, &code);
    EXPECT_EQ(code, static_cast<DWORD>(WAIT_TIMEOUT)) << "another thread cannot take an owned mutex";
    CloseHandle(other);

    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    CloseHandle(again);
    CloseHandle(mutex);
}

TEST_F(SyncTest, QueuedCallsRunOnlyInAlertableWaitsOfTheirThread) {
    // The list is global, so entries from an earlier run in the same process have to go first.
    g_calls.clear();
    ASSERT_TRUE(QueueUserAPC(RecordCall, GetCurrentThread(), 7));
    Sleep(1);
    EXPECT_TRUE(g_calls.empty()) << "a plain sleep does not run queued calls";
    // The waiting call ends this endless sleep; were it lost, the test would hang here.
    EXPECT_EQ(SleepEx(INFINITE, TRUE), static_cast<DWORD>(WAIT_IO_COMPLETION));
    EXPECT_EQ(g_calls, std::vector<ULONG_PTR>{7});
    // A result of 0 instead of WAIT_IO_COMPLETION shows that the call ran once and left the queue
    // empty.
    EXPECT_EQ(SleepEx(0, TRUE), 0u);
}

TEST_F(SyncTest, AWatcherThreadRunsCallsQueuedFromAnother) {
    // Static, so that lambdas without captures can reach it, as they must be to serve as plain
    // callback pointers. It is reset because its value outlives a run of the test.
    static std::atomic<int> received{0};
    received = 0;
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE watcher = CreateThread(
        nullptr, 0,
        [](LPVOID stopEvent) -> DWORD {
            // Queued calls run inside the wait and end it with WAIT_IO_COMPLETION, so the thread
            // waits again until the stop event gives another result.
            while (WaitForSingleObjectEx(static_cast<HANDLE>(stopEvent), INFINITE, TRUE) == WAIT_IO_COMPLETION) {
            }
            return 0;
        },
        stop, 0, nullptr);
    for (ULONG_PTR i = 1; i <= 3; ++i) QueueUserAPC([](ULONG_PTR n) { received += static_cast<int>(n); }, watcher, i);
    // 1 + 2 + 3 makes 6, however many waits the calls are spread over. The stop event is set after
    // this, so that the watcher does not leave with calls still queued.
    EXPECT_TRUE(w95::WaitFor([] { return received == 6; })) << "received " << received.load();
    SetEvent(stop);
    EXPECT_EQ(WaitForSingleObject(watcher, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(watcher);
    CloseHandle(stop);
}

}  // namespace
