// Parents, owners, z-order, enumeration and search.
#include "window_test_support.h"

namespace w95::user {
namespace {

using WindowTree = WindowTest;

// Follows GW_HWNDNEXT, so the list runs from the given window down the z-order. Windows above the
// starting one are left out, and a null start gives an empty list.
std::vector<HWND> Siblings(HWND first) {
    std::vector<HWND> order;
    for (HWND hwnd = first; hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) order.push_back(hwnd);
    return order;
}

// The LPARAM carries the address of the caller's vector, which has to live until the enumeration
// returns. Returning FALSE would stop the enumeration after the first window.
BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

TEST_F(WindowTree, ChildrenKeepCreationOrderAndMoveWithSetWindowPos) {
    HWND parent = Make("parent");
    // New children join their siblings at the bottom, so creation order a, b, c is also the order
    // from top to bottom.
    HWND a = MakeChild(parent, 1), b = MakeChild(parent, 2), c = MakeChild(parent, 3);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    EXPECT_EQ(Siblings(a), (std::vector<HWND>{a, b, c}));
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(c, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);

    // With these flags the position and size arguments are ignored, so the calls below change
    // nothing but the order of the siblings.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ASSERT_TRUE(SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, keep));
    EXPECT_EQ(Siblings(GetWindow(parent, GW_CHILD)), (std::vector<HWND>{c, a, b}));
    ASSERT_TRUE(SetWindowPos(c, a, 0, 0, 0, 0, keep));  // just below a
    EXPECT_EQ(Siblings(GetWindow(parent, GW_CHILD)), (std::vector<HWND>{a, c, b}));
    ASSERT_TRUE(SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, keep));
    EXPECT_EQ(Siblings(GetWindow(parent, GW_CHILD)), (std::vector<HWND>{c, b, a}));
    // SWP_NOZORDER makes the call ignore HWND_TOP, so it succeeds and a stays at the bottom.
    ASSERT_TRUE(SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep | SWP_NOZORDER));
    EXPECT_EQ(Siblings(GetWindow(parent, GW_CHILD)), (std::vector<HWND>{c, b, a}));
}

TEST_F(WindowTree, TopLevelWindowsStackNewestFirstWithTopmostAbove) {
    HWND first = Make("first");
    HWND second = Make("second");
    HWND topmost = Make("topmost", WS_POPUP, nullptr, 0, WS_EX_TOPMOST);
    // Created after the topmost window, yet it comes in below it: a normal window only rises to
    // the top of the normal ones.
    HWND third = Make("third");
    EXPECT_EQ(GetTopWindow(nullptr), topmost);
    EXPECT_EQ(Siblings(GetTopWindow(nullptr)), (std::vector<HWND>{topmost, third, second, first}));
    std::vector<HWND> enumerated;
    EXPECT_TRUE(EnumWindows(Collect, reinterpret_cast<LPARAM>(&enumerated)));
    EXPECT_EQ(enumerated, (std::vector<HWND>{topmost, third, second, first}));

    // Raises the window within the normal ones only: it passes third and second but stays under
    // topmost.
    ASSERT_TRUE(BringWindowToTop(first));
    EXPECT_EQ(Siblings(GetTopWindow(nullptr)), (std::vector<HWND>{topmost, first, third, second}));
    // HWND_TOPMOST does two things, both checked below: it sets WS_EX_TOPMOST on the window and
    // puts it above the windows that were topmost already.
    ASSERT_TRUE(SetWindowPos(second, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_TRUE(GetWindowLongA(second, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Siblings(GetTopWindow(nullptr)), (std::vector<HWND>{second, topmost, first, third}));
}

TEST_F(WindowTree, ParentsChildrenAndOwners) {
    HWND parent = Make("parent");
    HWND child = MakeChild(parent, 1);
    HWND grandchild = MakeChild(child, 2);
    HWND other = Make("other");
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(parent), nullptr) << "an overlapped window has no parent";
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_FALSE(IsChild(grandchild, parent));
    // IsChild follows the parents of child windows, and an overlapped window is no child, not even
    // of the desktop.
    EXPECT_FALSE(IsChild(GetDesktopWindow(), parent));

    // SetParent returns the previous parent. Only the link of child changes, and grandchild comes
    // along because it still hangs below child.
    EXPECT_EQ(SetParent(child, other), parent);
    EXPECT_EQ(GetParent(child), other);
    EXPECT_TRUE(IsChild(other, grandchild));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
    // The chain is now other, child, grandchild, so this call would close it into a loop.
    EXPECT_EQ(SetParent(other, grandchild), nullptr) << "a window cannot go below its own child";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    std::vector<HWND> below;
    EnumChildWindows(other, Collect, reinterpret_cast<LPARAM>(&below));
    // The enumeration goes down through all levels and reports a window before its own children.
    EXPECT_EQ(below, (std::vector<HWND>{child, grandchild}));
}

TEST_F(WindowTree, FindWindowMatchesClassAndTitleWithoutCase) {
    HWND monitor = Make("SCHEDMON", WS_OVERLAPPEDWINDOW);
    HWND other = Make("Something Else");
    EXPECT_EQ(FindWindowA("recordingwindow", "schedmon"), monitor);
    EXPECT_EQ(FindWindowA(nullptr, "SOMETHING ELSE"), other);
    EXPECT_EQ(FindWindowA(kClass, nullptr), other) << "the top of the z-order first";
    // The search starts behind the given window, so other, which is on top, is passed over and
    // monitor is the next match.
    EXPECT_EQ(FindWindowExA(nullptr, other, kClass, nullptr), monitor);
    // The first argument is a class name, so a matching title alone does not find the window.
    EXPECT_EQ(FindWindowA("SCHEDMON", "SCHEDMON"), nullptr);
    HWND child = MakeChild(monitor, 5);
    EXPECT_EQ(FindWindowExA(monitor, nullptr, kClass, nullptr), child);
    EXPECT_EQ(FindWindowA(nullptr, ""), nullptr) << "children are not searched";
}

TEST_F(WindowTree, AChildOfTheDesktopIsATopLevelWindow) {
    // For a WS_CHILD window the number is its control id, which GetDlgCtrlID reads back below.
    HWND hidden = Make("", WS_CHILD, GetDesktopWindow(), 786);  // as a hidden helper list is made
    ASSERT_TRUE(hidden);
    // Here the desktop itself is returned, whereas an overlapped window reports no parent at all.
    EXPECT_EQ(GetParent(hidden), GetDesktopWindow());
    EXPECT_EQ(GetDlgCtrlID(hidden), 786);
    std::vector<HWND> all;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all, std::vector<HWND>{hidden});
    EXPECT_TRUE(DestroyWindow(hidden));
}

TEST_F(WindowTree, DesktopIsTheScreen) {
    HWND desktop = GetDesktopWindow();
    ASSERT_TRUE(IsWindow(desktop));
    RECT rect;
    ASSERT_TRUE(GetWindowRect(desktop, &rect));
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    char name[16];
    GetClassNameA(desktop, name, sizeof name);
    EXPECT_STREQ(name, "#32769");
    // The desktop belongs to the system, so a program's attempt to destroy it has to fail.
    EXPECT_FALSE(DestroyWindow(desktop));
}

}  // namespace
}  // namespace w95::user
