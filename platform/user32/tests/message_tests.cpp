// Posting, retrieving, translating and dispatching messages; timers; quitting.
#include "window_test_support.h"

namespace w95::user {
namespace {

using Messages = WindowTest;

// Exercises the message functions on the test's own thread, so a test can post first and look
// afterwards in a fixed order. Drain takes everything its filter lets through and returns the
// message numbers; WM_QUIT and due timers would be taken as well. Most tests call it without
// arguments right after making their windows, so that messages left from creation do not mix with
// the ones they compare. The timer tests run in real time and therefore use lower bounds and
// generous limits.
std::vector<UINT> Drain(HWND filter = nullptr, UINT first = 0, UINT last = 0) {
    std::vector<UINT> taken;
    MSG message;
    while (PeekMessageA(&message, filter, first, last, PM_REMOVE)) taken.push_back(message.message);
    return taken;
}

TEST_F(Messages, PostedMessagesComeInOrderThroughTheFilters) {
    HWND parent = Make("parent");
    HWND child = MakeChild(parent, 1);
    HWND other = Make("other");
    Drain();
    ASSERT_TRUE(PostMessageA(other, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostMessageA(child, WM_USER + 2, 0, 0));
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 3, 0, 0));  // a thread message
    ASSERT_TRUE(PostMessageA(parent, WM_USER + 4, 0, 0));
    ASSERT_TRUE(PostMessageA(parent, WM_APP, 0, 0));

    MSG message;
    // PM_NOREMOVE leaves the message in place, which is why it turns up again in the last Drain.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 1u);
    EXPECT_EQ(message.hwnd, other);
    // A window filter takes the window and its children; -1 takes thread messages only.
    EXPECT_EQ(Drain(parent, WM_USER, WM_USER + 100), (std::vector<UINT>{WM_USER + 2, WM_USER + 4}));
    EXPECT_EQ(Drain(reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))), std::vector<UINT>{WM_USER + 3});
    // What the two filters left over: the message for the other window, and WM_APP, which lies
    // outside WM_USER to WM_USER + 100.
    EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER + 1, WM_APP}));
}

TEST_F(Messages, QuitPassesEveryFilterAfterThePostedMessages) {
    HWND hwnd = Make();
    Drain();
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG message;
    // The search skips WM_USER, finds no other posted message and comes to the quit flag. WM_USER
    // stays queued for the GetMessageA below.
    ASSERT_TRUE(PeekMessageA(&message, hwnd, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT)) << "the filter excludes WM_USER, not WM_QUIT";
    PostQuitMessage(9);
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    // The posted message went first; now the quit comes with code 9, and GetMessageA signals it by
    // returning FALSE.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 9u);
    // Taking WM_QUIT cleared the flag, so it is not delivered a second time.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, InvalidWindowsAndPointerMessagesAreRefused) {
    MSG message;
    HWND gone = Make();
    // The handle was valid once; after this its window subtree is empty, which makes GetMessageA
    // return -1 instead of waiting.
    DestroyWindow(gone);
    EXPECT_EQ(GetMessageA(&message, gone, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageA(gone, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    HWND hwnd = Make();
    // A posted message is handled after the call has returned, when the text behind the pointer
    // may no longer exist.
    EXPECT_FALSE(PostMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("text")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
    // A number taken to belong to no thread.
    EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(Messages, DestroyingAWindowDropsItsPostedMessages) {
    HWND hwnd = Make();
    HWND other = Make();
    Drain();
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostMessageA(other, WM_USER + 1, 0, 0);
    DestroyWindow(hwnd);
    EXPECT_EQ(Drain(), std::vector<UINT>{WM_USER + 1});
}

TEST_F(Messages, TranslateMessageMakesCharactersBeforeTheKeyGoesUp) {
    HWND hwnd = Make();
    Drain();
    PostMessageA(hwnd, WM_KEYDOWN, VK_SHIFT, 0);
    PostMessageA(hwnd, WM_KEYDOWN, 'A', 0);
    PostMessageA(hwnd, WM_KEYUP, 'A', 0);
    PostMessageA(hwnd, WM_KEYUP, VK_SHIFT, 0);
    PostMessageA(hwnd, WM_KEYDOWN, 'B', 0);
    PostMessageA(hwnd, WM_KEYDOWN, VK_LEFT, 0);
    std::vector<std::pair<UINT, WPARAM>> seen;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        seen.emplace_back(message.message, message.wParam);
        if (message.message == WM_KEYDOWN && message.wParam == 'A') {
            // A negative value means the high bit is set: the key is down. The state follows the
            // messages taken so far, since removing one with PM_REMOVE notes its key.
            EXPECT_LT(GetKeyState(VK_SHIFT), 0);
        }
        // The key-up for 'A' is already queued, so WM_CHAR has to be placed ahead of it to be seen
        // first.
        TranslateMessage(&message);
    }
    using Step = std::pair<UINT, WPARAM>;
    // Shift is down for the first letter and gives 'A'; it is up again for the second and gives
    // 'b'. The arrow key makes no character.
    EXPECT_EQ(seen, (std::vector<Step>{{WM_KEYDOWN, VK_SHIFT},
                                       {WM_KEYDOWN, 'A'},
                                       {WM_CHAR, 'A'},
                                       {WM_KEYUP, 'A'},
                                       {WM_KEYUP, VK_SHIFT},
                                       {WM_KEYDOWN, 'B'},
                                       {WM_CHAR, 'b'},
                                       {WM_KEYDOWN, VK_LEFT}}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

int g_timerProcCalls = 0;
void CALLBACK CountTimer(HWND, UINT message, UINT_PTR, DWORD) {
    if (message == WM_TIMER) ++g_timerProcCalls;
}

TEST_F(Messages, TimersPostWmTimerUntilKilled) {
    HWND hwnd = Make();
    Drain();
    ASSERT_EQ(SetTimer(hwnd, 5, 20, nullptr), 5u);
    MSG message;
    DWORD start = GetTickCount();
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.hwnd, hwnd);
    EXPECT_EQ(message.wParam, 5u);
    // The bound is 5 ms under the interval, because GetTickCount and the clock behind the timer
    // need not agree to the millisecond.
    EXPECT_GE(GetTickCount() - start, 15u);
    DispatchMessageA(&message);
    EXPECT_EQ(MessageLog::Instance().Of(hwnd, {WM_TIMER}), std::vector<UINT>{WM_TIMER});
    // Taking the message moved the due time to 20 ms after that moment.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) << "the next one is not due yet";
    ASSERT_TRUE(KillTimer(hwnd, 5));
    EXPECT_FALSE(KillTimer(hwnd, 5));
    // Two full intervals, so a timer that was still alive would be due by now.
    Sleep(40);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));

    // A timer without a window gets its own number and calls its procedure.
    g_timerProcCalls = 0;
    // With id 0 and no window, SetTimer picks the first free number from 0x7FF0 upwards.
    UINT_PTR id = SetTimer(nullptr, 0, 10, CountTimer);
    ASSERT_NE(id, 0u);
    while (g_timerProcCalls < 2 && GetMessageA(&message, nullptr, 0, 0)) DispatchMessageA(&message);
    // The loop stops before fetching another message once the count is 2, so message still holds
    // the last WM_TIMER, with the timer's number in wParam.
    EXPECT_EQ(message.wParam, id);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Messages, APostedTimerMessageCallsNoStrangeProcedure) {
    g_timerProcCalls = 0;
    // The lParam has the form of a real timer message, with a procedure address in it, but no
    // timer 77 exists. Dispatching must not call an address just because a message names it.
    MSG forged{nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(CountTimer), 0, {0, 0}};
    DispatchMessageA(&forged);
    EXPECT_EQ(g_timerProcCalls, 0);
}

TEST_F(Messages, WaitMessageAndMsgWaitReturnWhenInputArrives) {
    HWND hwnd = Make();
    Drain();
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 10, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    PostMessageA(hwnd, WM_USER, 0, 0);
    // One handle was passed, so index 1 is the queue.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    // The message is still queued, since the wait above took nothing, so this returns without
    // blocking.
    EXPECT_TRUE(WaitMessage());
    // Empties the queue, so that the event is the only reason for the next wait to end.
    Drain();
    SetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
    CloseHandle(event);
    SetTimer(hwnd, 1, 10, nullptr);
    // Without handles the queue itself has index 0. No message is posted here: the wait is cut at
    // the timer's due time, and the next look finds it due.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 2000, QS_TIMER), WAIT_OBJECT_0);
    KillTimer(hwnd, 1);
}

}  // namespace
}  // namespace w95::user
