/*
 * Records the messages that test windows receive and sets up the class and windows the tests use.
 * RecordingProc adds each message to the one MessageLog of the process, and Messages, Sequence and
 * Of read it back, each built on the one before. WindowTest registers the class and empties the
 * log before a test, then destroys leftover windows and removes the class after it.
 */
#include "window_test_support.h"

#include <algorithm>

namespace w95::user {

MessageLog& MessageLog::Instance() {
    static MessageLog log;
    return log;
}

void MessageLog::Add(const LoggedMessage& message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.push_back(message);
}

void MessageLog::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
}

std::vector<LoggedMessage> MessageLog::Messages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy made under the lock, so callers can walk through it while other threads go on
    // logging.
    return m_messages;
}

std::vector<UINT> MessageLog::Of(HWND hwnd, const std::vector<UINT>& wanted) const {
    std::vector<UINT> found;
    // No lock is taken here: Messages, called by Sequence, takes it, and std::mutex must not be
    // locked twice by one thread.
    for (const auto& [window, message] : Sequence(wanted))
        if (!hwnd || window == hwnd) found.push_back(message);
    return found;
}

std::vector<std::pair<HWND, UINT>> MessageLog::Sequence(const std::vector<UINT>& wanted) const {
    std::vector<std::pair<HWND, UINT>> found;
    for (const LoggedMessage& logged : Messages())
        if (std::find(wanted.begin(), wanted.end(), logged.message) != wanted.end())
            found.emplace_back(logged.hwnd, logged.message);
    return found;
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so even a WM_CREATE that is about to fail is in the log.
    MessageLog::Instance().Add({hwnd, message, wParam, lParam});
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The name may be null and is checked before it is compared. Answering -1 makes
        // CreateWindowExA destroy the window and return null.
        if (create->lpszName && std::string(create->lpszName) == "fail create") return -1;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void WindowTest::SetUp() {
    TestMachine::SetUp();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClass;
    windowClass.cbWndExtra = 16;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    // The log outlives each test, so messages left by an earlier one are dropped here.
    MessageLog::Instance().Clear();
}

void WindowTest::TearDown() {
    // A window may already be gone, destroyed by the test or along with its parent earlier in this
    // loop.
    for (HWND hwnd : m_made)
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    // Has to follow the loop, since a class with living windows cannot be unregistered.
    EXPECT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
    TestMachine::TearDown();
}

HWND WindowTest::Make(const char* title, DWORD style, HWND parent, int id, DWORD exStyle) {
    // For a child window the menu argument carries its id.
    HWND hwnd = CreateWindowExA(exStyle, kClass, title, style, 10, 20, 200, 100, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (hwnd) m_made.push_back(hwnd);
    return hwnd;
}

}  // namespace w95::user
