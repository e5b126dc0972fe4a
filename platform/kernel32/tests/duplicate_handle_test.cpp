/*
 * Checks DuplicateHandle within one process. One test turns the current thread's pseudo handle
 * into a real one and lets another thread queue a call through it; the other closes the source
 * while copying and goes on with the copy.
 */
#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

class DuplicateHandleTest : public w95::TestMachine {};

ULONG_PTR g_ranWith = 0;

void WINAPI NoteCall(ULONG_PTR data) {
    g_ranWith = data;
}

TEST_F(DuplicateHandleTest, TheCurrentThreadsRealHandleReachesItFromAnotherThread) {
    HANDLE self = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    // GetCurrentThread gives a pseudo handle that means whichever thread uses it; handed over as
    // it is, it would make the queuer queue the call to itself.
    ASSERT_NE(self, GetCurrentThread());
    HANDLE queuer = CreateThread(
        nullptr, 0, [](LPVOID target) -> DWORD { return QueueUserAPC(NoteCall, static_cast<HANDLE>(target), 7); }, self,
        0, nullptr);
    WaitForSingleObject(queuer, INFINITE);
    // A queued call runs only while its thread waits alertably, so NoteCall runs inside this
    // SleepEx, which then returns before the five seconds are over.
    EXPECT_EQ(SleepEx(5000, TRUE), static_cast<DWORD>(WAIT_IO_COMPLETION));
    EXPECT_EQ(g_ranWith, 7u) << "the call ran on this thread, not on the one that queued it";
    CloseHandle(queuer);
    CloseHandle(self);
}

TEST_F(DuplicateHandleTest, ACopyNamesTheSameObjectAndOutlivesTheClosedSource) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE copy = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
    EXPECT_FALSE(CloseHandle(event)) << "the source was closed";
    SetEvent(copy);
    EXPECT_EQ(WaitForSingleObject(copy, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(copy);

    HANDLE none = nullptr;
    EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &none, 0, FALSE, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
