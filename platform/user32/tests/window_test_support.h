// What the window tests share: a window class whose procedure records every message it
// gets, and a fixture that registers it inside a fresh machine.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace w95::user {

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The messages the recording procedure got, in order, from any thread.
class MessageLog {
public:
    static MessageLog& Instance();
    void Add(const LoggedMessage& message);
    void Clear();
    std::vector<LoggedMessage> Messages() const;
    // The messages for `hwnd` (every window when null) among `wanted`, in order.
    std::vector<UINT> Of(HWND hwnd, const std::vector<UINT>& wanted) const;
    // "hwnd:message" entries of the given messages, for orders across windows.
    std::vector<std::pair<HWND, UINT>> Sequence(const std::vector<UINT>& wanted) const;

private:
    mutable std::mutex m_mutex;
    std::vector<LoggedMessage> m_messages;
};

// Logs the message, answers -1 to WM_CREATE when the window's title is "fail create",
// and leaves the rest to DefWindowProcA.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class WindowTest : public TestMachine {
protected:
    static constexpr const char* kClass = "RecordingWindow";

    void SetUp() override;
    void TearDown() override;

    // A window of the recording class; destroyed at the end of the test if still there.
    HWND Make(const char* title = "", DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, int id = 0,
              DWORD exStyle = 0);
    HWND MakeChild(HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE) { return Make("", style, parent, id); }

private:
    std::vector<HWND> m_made;
};

}  // namespace w95::user
