// Geometry, visibility, focus and activation.
#include "window_test_support.h"

namespace w95::user {
namespace {

using WindowPosition = WindowTest;

// Checks window geometry, moving and sizing, visibility, keyboard focus and activation. Make
// places each window at 10,20 with a size of 200 by 100, and the expected numbers are worked out
// from that and from the widths of frame and caption. The state functions are checked together
// with the order of messages in MessageLog, which a test clears just before the step it watches.
TEST_F(WindowPosition, ClientAreasAndCoordinates) {
    HWND top = Make("top", WS_OVERLAPPEDWINDOW);  // at 10,20, 200 by 100
    RECT client;
    ASSERT_TRUE(GetClientRect(top, &client));
    // A sizing frame of 4 on every side and a caption of 19.
    EXPECT_EQ(client.right, 200 - 2 * 4);
    EXPECT_EQ(client.bottom, 100 - 2 * 4 - 19);
    HWND child = Make("", WS_CHILD | WS_BORDER, top);  // at 10,20 in top's client area
    ASSERT_TRUE(GetClientRect(child, &client));
    // A plain border takes one pixel on each side: 200 - 2 = 198 and 100 - 2 = 98.
    EXPECT_EQ(client.right, 198);
    EXPECT_EQ(client.bottom, 98);

    RECT rect;
    ASSERT_TRUE(GetWindowRect(child, &rect));
    // The parent's corner, its frame and the child's own offset add up to 24; downwards the
    // caption is added as well, which gives 63.
    EXPECT_EQ(rect.left, 10 + 4 + 10);
    EXPECT_EQ(rect.top, 20 + 4 + 19 + 20);
    POINT point{0, 0};
    ASSERT_TRUE(ClientToScreen(child, &point));
    // The child's client area starts inside its border, so 0,0 maps to 25,64 on the screen.
    EXPECT_EQ(point.x, rect.left + 1);
    EXPECT_EQ(point.y, rect.top + 1);
    ASSERT_TRUE(ScreenToClient(top, &point));
    // The client area of `top` starts at 14,43 on the screen, so 25,64 becomes 11,21.
    EXPECT_EQ(point.x, 10 + 1);
    EXPECT_EQ(point.y, 20 + 1);
    POINT points[2] = {{0, 0}, {5, 5}};
    // The return value packs the shift applied to each point, x in the low word and y in the high
    // word. Here it is 11 and 21, so 5,5 becomes 16,26.
    int shift = MapWindowPoints(child, top, points, 2);
    EXPECT_EQ(points[1].x, 16);
    EXPECT_EQ(points[1].y, 26);
    EXPECT_EQ(LOWORD(shift), 11);
    EXPECT_EQ(HIWORD(shift), 21);
}

TEST_F(WindowPosition, MovingAndSizingAreAnnounced) {
    HWND hwnd = Make("moved", WS_POPUP);
    MessageLog::Instance().Clear();
    const std::vector<UINT> watched = {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
    // Only the position changes, from 10,20 to 30,40, since Make already gave the window this
    // size.
    ASSERT_TRUE(MoveWindow(hwnd, 30, 40, 200, 100, TRUE));
    EXPECT_EQ(MessageLog::Instance().Of(hwnd, watched),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}))
        << "the same size needs no new client area";
    MessageLog::Instance().Clear();
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(MessageLog::Instance().Of(hwnd, watched),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
    auto messages = MessageLog::Instance().Messages();
    // This looks at the whole log, so WM_SIZE has to be the last message of any kind.
    EXPECT_EQ(messages.back().message, static_cast<UINT>(WM_SIZE));
    // The parameter carries the client size, which equals the window size because this pop-up has
    // no border.
    EXPECT_EQ(messages.back().lParam, MAKELPARAM(50, 60));
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.bottom, 40 + 60);
}

TEST_F(WindowPosition, ShowAndHide) {
    HWND parent = Make("parent");
    HWND child = MakeChild(parent, 1);
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
    MessageLog::Instance().Clear();
    // ShowWindow returns whether the window was visible before the call, not whether it succeeded.
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(MessageLog::Instance().Of(parent, {WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(GetFocus(), parent);
    EXPECT_TRUE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
    EXPECT_FALSE(ShowWindow(parent, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(parent));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    ShowWindow(parent, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(parent));
    RECT rect;
    GetWindowRect(parent, &rect);
    // A maximized window hangs its frame of 4 over each edge of the 800 wide screen, so it runs
    // from -4 to 804.
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.right, 804);
    ShowWindow(parent, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(parent));
    GetWindowRect(parent, &rect);
    // Restoring brings back the place from before maximizing: 10 to 10 + 200.
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right, 210);
}

TEST_F(WindowPosition, FocusMovesWithKillAndSetFocus) {
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND first = MakeChild(top, 1);
    HWND second = MakeChild(top, 2);
    // SetFocus returns the previous holder, which is `top` because showing it gave it the focus.
    ASSERT_EQ(SetFocus(first), top);
    MessageLog::Instance().Clear();
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(GetFocus(), second);
    auto messages = MessageLog::Instance().Messages();
    // The log is not filtered here, so moving the focus between siblings must send these two
    // messages and nothing else.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].hwnd, first);
    EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(messages[0].wParam, reinterpret_cast<WPARAM>(second));
    EXPECT_EQ(messages[1].hwnd, second);
    EXPECT_EQ(messages[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(messages[1].wParam, reinterpret_cast<WPARAM>(first));

    // A disabled window loses the keyboard.
    EXPECT_FALSE(EnableWindow(second, FALSE));
    EXPECT_FALSE(IsWindowEnabled(second));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(EnableWindow(second, TRUE));
    EXPECT_EQ(MessageLog::Instance().Of(second, {WM_ENABLE}), (std::vector<UINT>{WM_ENABLE, WM_ENABLE}));
    DestroyWindow(first);
    // Enabling the window again did not give the focus back, so there is no previous holder.
    EXPECT_EQ(SetFocus(second), nullptr);
    DestroyWindow(second);
    EXPECT_EQ(GetFocus(), nullptr) << "the focus went with the window";
}

TEST_F(WindowPosition, ActivationTellsBothWindows) {
    HWND first = Make("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = Make("second", WS_OVERLAPPEDWINDOW);
    MessageLog::Instance().Clear();
    // `first` became active when it was created visible; `second` is still hidden at this point.
    EXPECT_EQ(SetActiveWindow(second), first);
    using Step = std::pair<HWND, UINT>;
    // The window losing activation hears both messages before the one gaining it hears any.
    EXPECT_EQ(MessageLog::Instance().Sequence({WM_NCACTIVATE, WM_ACTIVATE}),
              (std::vector<Step>{
                  {first, WM_NCACTIVATE}, {first, WM_ACTIVATE}, {second, WM_NCACTIVATE}, {second, WM_ACTIVATE}}));
    EXPECT_EQ(GetTopWindow(nullptr), second) << "activation brings a window to the top";
    EXPECT_TRUE(SetForegroundWindow(first));
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(GetActiveWindow(), first);
}

}  // namespace
}  // namespace w95::user
