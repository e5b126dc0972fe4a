// SendMessage between threads of one process.
#include <atomic>
#include <future>
#include <thread>

#include "window_test_support.h"

namespace w95::user {
namespace {

// Runs SendMessageA, SendMessageTimeoutA, ReplyMessage and PostThreadMessageA between threads of
// one process. WindowThread gives a test a window whose messages are handled by a second thread,
// and WorkerProc's answers show where it ran and whether the sender was still waiting. The fixture
// registers the "Worker" class before a test makes its threads, and the threads are joined before
// the class is removed. The last two tests start bare threads instead, because they need control
// over when the thread reads its queue or ends.
constexpr UINT kDouble = WM_USER + 1;      // answers wParam * 2
constexpr UINT kAskBack = WM_USER + 2;     // sends kDouble to the window in lParam, answers that + 1
constexpr UINT kReplyEarly = WM_USER + 3;  // replies wParam at once, then waits for g_release
constexpr UINT kWhere = WM_USER + 4;       // answers the thread it runs on and InSendMessage()

// Keeps the worker inside kReplyEarly until it is set. It is shared by the whole process, so the
// test sets it to false before sending.
std::atomic<bool> g_release{false};

LRESULT CALLBACK WorkerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kDouble: return static_cast<LRESULT>(wParam * 2);
    // Runs on the worker while the first sender is still blocked in its own SendMessageA. The
    // nested send can finish only if that blocked thread handles incoming messages; for 5 the
    // answer is 5 * 2 + 1 = 11.
    case kAskBack: return SendMessageA(reinterpret_cast<HWND>(lParam), kDouble, wParam, 0) + 1;
    case kReplyEarly:
        // Releases the sender with wParam as its result while this handler goes on running. The -1
        // returned later does not reach the sender.
        ReplyMessage(static_cast<LRESULT>(wParam));
        while (!g_release) Sleep(1);
        return -1;
    // Packs two answers into one result: the thread id from bit 1 upwards and InSendMessage() in
    // bit 0. Tests unpack them with >> 1 and & 1.
    case kWhere: return (static_cast<LRESULT>(GetCurrentThreadId()) << 1) | (InSendMessage() ? 1 : 0);
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// A thread with one window of the worker class, taking messages until WM_QUIT.
class WindowThread {
public:
    WindowThread() {
        std::promise<std::pair<HWND, DWORD>> ready;
        auto started = ready.get_future();
        m_thread = std::thread([&ready] {
            // The window must be made on this thread, since a window's messages are handled by the
            // thread that created it.
            HWND hwnd =
                CreateWindowExA(0, "Worker", "worker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            ready.set_value({hwnd, GetCurrentThreadId()});
            MSG message;
            while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
            // A window can be destroyed only by the thread that created it, so this happens here
            // and not in the destructor.
            DestroyWindow(hwnd);
        });
        // Blocks until the new thread has made its window, so both values are set before a test
        // can use them.
        std::tie(m_hwnd, m_threadId) = started.get();
    }
    ~WindowThread() {
        // WM_QUIT makes GetMessageA return 0, which ends the loop and lets join finish.
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_hwnd; }
    DWORD ThreadId() const { return m_threadId; }

private:
    std::thread m_thread;
    HWND m_hwnd = nullptr;
    DWORD m_threadId = 0;
};

class SendAcrossThreads : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = WorkerProc;
        windowClass.lpszClassName = "Worker";
        ASSERT_TRUE(RegisterClassA(&windowClass));
    }
    void TearDown() override {
        UnregisterClassA("Worker", nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(SendAcrossThreads, RunsOnTheOwningThreadAndReturnsItsAnswer) {
    WindowThread worker;
    EXPECT_EQ(SendMessageA(worker.Window(), kDouble, 21, 0), 42);
    LRESULT where = SendMessageA(worker.Window(), kWhere, 0, 0);
    EXPECT_EQ(static_cast<DWORD>(where >> 1), worker.ThreadId());
    EXPECT_EQ(where & 1, 1) << "InSendMessage inside a message from another thread";
    EXPECT_FALSE(InSendMessage());
}

TEST_F(SendAcrossThreads, TheWaitingSenderAnswersMessagesSentBackToIt) {
    HWND mine = CreateWindowExA(0, "Worker", "mine", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    WindowThread worker;
    EXPECT_EQ(SendMessageA(worker.Window(), kAskBack, 5, reinterpret_cast<LPARAM>(mine)), 11);
    // The test thread owns this window, so the procedure is called directly and bit 0 stays clear.
    LRESULT where = SendMessageA(mine, kWhere, 0, 0);
    EXPECT_EQ(where & 1, 0) << "a direct call is no inter-thread send";
    DestroyWindow(mine);
}

TEST_F(SendAcrossThreads, TimeoutAndReplyMessage) {
    WindowThread worker;
    g_release = false;
    DWORD_PTR result = 0;
    // The worker replies at once, then stays busy inside the handler.
    ASSERT_TRUE(SendMessageTimeoutA(worker.Window(), kReplyEarly, 77, 0, SMTO_NORMAL, 5000, &result));
    EXPECT_EQ(result, 77u);
    // The worker is still looping on g_release, so no answer comes within 50 ms.
    EXPECT_FALSE(SendMessageTimeoutA(worker.Window(), kDouble, 1, 0, SMTO_NORMAL, 50, &result));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    g_release = true;
    EXPECT_TRUE(SendMessageTimeoutA(worker.Window(), kDouble, 4, 0, SMTO_ABORTIFHUNG, 5000, &result));
    EXPECT_EQ(result, 8u);
}

TEST_F(SendAcrossThreads, PostThreadMessageReachesTheThread) {
    std::promise<DWORD> ready;
    std::promise<MSG> received;
    std::thread thread([&] {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue, as on Windows
        ready.set_value(GetCurrentThreadId());
        GetMessageA(&message, nullptr, 0, 0);
        received.set_value(message);
    });
    // Waits until the thread has made its queue, because a post before that would fail.
    DWORD threadId = ready.get_future().get();
    ASSERT_TRUE(PostThreadMessageA(threadId, WM_APP + 5, 6, 7));
    MSG message = received.get_future().get();
    thread.join();
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.message, WM_APP + 5u);
    EXPECT_EQ(message.wParam, 6u);
    EXPECT_EQ(message.lParam, 7);
    EXPECT_FALSE(PostThreadMessageA(threadId, WM_APP, 0, 0)) << "the thread has ended";
}

TEST_F(SendAcrossThreads, ASendToAThreadThatEndsFails) {
    std::promise<HWND> ready;
    std::atomic<bool> quit{false};
    std::thread thread([&] {
        ready.set_value(CreateWindowExA(0, "Worker", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        while (!quit) Sleep(1);  // never looks at its queue
    });
    HWND hwnd = ready.get_future().get();
    std::thread ender([&] {
        // The delay gives the main thread time to be waiting in SendMessageA when the window's
        // thread ends.
        Sleep(50);
        quit = true;
    });
    // Clears the last error so that the value checked below comes from the failed send.
    SetLastError(0);
    EXPECT_EQ(SendMessageA(hwnd, kDouble, 1, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    ender.join();
    thread.join();
}

}  // namespace
}  // namespace w95::user
