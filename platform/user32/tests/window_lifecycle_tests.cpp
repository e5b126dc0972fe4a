// Classes, and the messages of creating and destroying windows.
#include <thread>

#include "kernel32/text/text.h"
#include "user32/windows/window_internal.h"
#include "window_test_support.h"

namespace w95::user {
namespace {

using Lifecycle = WindowTest;

// Checks how window classes are registered and found, and which messages accompany the creation
// and destruction of windows. Most tests make windows through WindowTest and compare the order in
// MessageLog with an expected list. CapturingProc copies what it sees during WM_CREATE into
// globals, for values the log cannot hold after the call. The remaining tests cover window text,
// state attached to a window, and windows whose thread has ended.
const std::vector<UINT> kCreationMessages = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                             WM_SIZE,          WM_MOVE,     WM_SHOWWINDOW};

TEST_F(Lifecycle, CreationSendsWindowsMessagesInOrder) {
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(top);
    // Of keeps the order of the log, so this comparison checks order and number as well as
    // presence.
    EXPECT_EQ(MessageLog::Instance().Of(top, kCreationMessages), kCreationMessages);

    MessageLog::Instance().Clear();
    HWND child = MakeChild(top, 7);
    ASSERT_TRUE(child);
    // A child gets no WM_GETMINMAXINFO; its parent hears of it afterwards.
    EXPECT_EQ(MessageLog::Instance().Of(child, kCreationMessages),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    // Of returns message numbers only, so the full entry is looked up here to check its parameters
    // too.
    auto messages = MessageLog::Instance().Messages();
    auto notify = std::find_if(messages.begin(), messages.end(),
                               [&](const LoggedMessage& m) { return m.hwnd == top && m.message == WM_PARENTNOTIFY; });
    ASSERT_NE(notify, messages.end());
    // The low word names the event and the high word carries the child's id, here 7.
    EXPECT_EQ(notify->wParam, MAKEWPARAM(WM_CREATE, 7));
    EXPECT_EQ(notify->lParam, reinterpret_cast<LPARAM>(child));
    EXPECT_TRUE(IsWindowVisible(child));
}

// Filled by CapturingProc during WM_CREATE and read by the test after CreateWindowExA returns. The
// two strings are copied out because the pointers in the structure need not stay valid after the
// message.
CREATESTRUCTA g_seenAtCreate;
std::string g_seenTitle, g_seenClass;
LONG_PTR g_styleDuringCreate;

LRESULT CALLBACK CapturingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        g_seenAtCreate = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
        g_seenTitle = g_seenAtCreate.lpszName;
        g_seenClass = g_seenAtCreate.lpszClass;
        // Read inside the handler, since by the time creation returns the window has become
        // visible.
        g_styleDuringCreate = GetWindowLongA(hwnd, GWL_STYLE);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(Lifecycle, CreateStructCarriesTheArguments) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CapturingProc;
    windowClass.lpszClassName = "Capturing";
    ASSERT_TRUE(RegisterClassA(&windowClass));
    int parameter = 0;
    HWND owner = Make("owner");
    // The class was registered as "Capturing" and with no instance, yet it is found by a
    // lower-case name from the module's handle. The create structure keeps the caller's spelling.
    HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, "capturing", "Hello", WS_POPUP | WS_VISIBLE, 5, 6, 70, 80, owner,
                                nullptr, GetModuleHandleA(nullptr), &parameter);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(g_seenAtCreate.lpCreateParams, &parameter);
    EXPECT_EQ(g_seenAtCreate.hwndParent, owner);
    EXPECT_EQ(g_seenAtCreate.x, 5);
    EXPECT_EQ(g_seenAtCreate.y, 6);
    EXPECT_EQ(g_seenAtCreate.cx, 70);
    EXPECT_EQ(g_seenAtCreate.cy, 80);
    EXPECT_EQ(g_seenAtCreate.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(g_seenTitle, "Hello");
    EXPECT_EQ(g_seenClass, "capturing");
    EXPECT_FALSE(g_styleDuringCreate & WS_VISIBLE) << "shown only after WM_CREATE";
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner);
    EXPECT_EQ(GetParent(hwnd), owner) << "a pop-up's parent is its owner";
    // The window has to go first, because a class that still has windows cannot be unregistered.
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA("Capturing", nullptr));
}

TEST_F(Lifecycle, WmCreateAnsweringMinusOneDestroysTheWindow) {
    EXPECT_EQ(Make("fail create"), nullptr);
    // Make returned no handle to filter by, so null asks for the messages of every window.
    auto sequence = MessageLog::Instance().Of(nullptr, {WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    EXPECT_EQ(sequence, (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    // The handle can be had only from the log, whose first entry belongs to the window that
    // failed.
    HWND failed = MessageLog::Instance().Messages().front().hwnd;
    EXPECT_FALSE(IsWindow(failed));
}

TEST_F(Lifecycle, DestroyGoesToParentsFirstAndNcDestroyToChildrenFirst) {
    HWND parent = Make("parent");
    HWND child = MakeChild(parent, 1);
    HWND grandchild = MakeChild(child, 2);
    HWND owned = Make("owned", WS_POPUP, parent);
    MessageLog::Instance().Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    using Step = std::pair<HWND, UINT>;
    // The owned window is gone completely before its owner gets WM_DESTROY. Within the tree
    // WM_DESTROY then runs from parent to grandchild, and WM_NCDESTROY runs back up from
    // grandchild to parent.
    EXPECT_EQ(MessageLog::Instance().Sequence({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<Step>{{owned, WM_DESTROY},
                                 {owned, WM_NCDESTROY},
                                 {parent, WM_DESTROY},
                                 {child, WM_DESTROY},
                                 {grandchild, WM_DESTROY},
                                 {grandchild, WM_NCDESTROY},
                                 {child, WM_NCDESTROY},
                                 {parent, WM_NCDESTROY}}));
    for (HWND hwnd : {parent, child, grandchild, owned}) EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Lifecycle, ChildNeedsAParentAndCloseDestroys) {
    EXPECT_EQ(Make("", WS_CHILD), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    HWND hwnd = Make("closing");
    // RecordingProc passes WM_CLOSE on to DefWindowProcA, which destroys the window.
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Lifecycle, ClassRegistrationRules) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "RECORDINGWINDOW";
    // SetUp has already registered "RecordingWindow" for the same module, so this differs from it
    // in case only.
    EXPECT_FALSE(RegisterClassA(&windowClass)) << "names compare without case";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    // One living window is enough to keep the class from being unregistered.
    HWND hwnd = Make();
    EXPECT_FALSE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(hwnd);

    EXPECT_FALSE(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_FALSE(UnregisterClassA("NoSuchClass", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));

    WNDCLASSA info{};
    ATOM atom = static_cast<ATOM>(GetClassInfoA(nullptr, kClass, &info));
    ASSERT_NE(atom, 0);
    EXPECT_EQ(info.lpfnWndProc, RecordingProc);
    // SetUp asked for 16 extra bytes.
    EXPECT_EQ(info.cbWndExtra, 16);
    EXPECT_STREQ(info.lpszClassName, kClass);
    // A class may be named by its atom.
    HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(byAtom);
    char name[64];
    EXPECT_EQ(GetClassNameA(byAtom, name, sizeof name), static_cast<int>(strlen(kClass)));
    EXPECT_STREQ(name, kClass);
    // A buffer of 4 holds three characters and the ending null.
    EXPECT_EQ(GetClassNameA(byAtom, name, 4), 3) << "cut to fit";
    DestroyWindow(byAtom);
}

TEST_F(Lifecycle, PrivateGlobalAndSystemClassesAreFoundInThatOrder) {
    // System classes stay for the life of the process: each run takes a new name.
    static int run = 0;
    const std::string name = "SharedName" + std::to_string(++run);
    HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x5000));
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = name.c_str();
    windowClass.hInstance = GetModuleHandleA(nullptr);
    // Three classes share one name and are told apart by their procedures: DefWindowProcA marks
    // the system class, RecordingProc the global one and CapturingProc the one private to `other`.
    ASSERT_TRUE(RegisterSystemClass(windowClass));
    EXPECT_FALSE(RegisterSystemClass(windowClass));
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.style = CS_GLOBALCLASS;
    ASSERT_TRUE(RegisterClassExA(&windowClass));
    // The style must be cleared again, or this class would be registered as global instead of
    // private to `other`.
    windowClass.style = 0;
    windowClass.lpfnWndProc = CapturingProc;
    windowClass.hInstance = other;
    ASSERT_TRUE(RegisterClassExA(&windowClass));

    WNDCLASSA info{};
    // The lower-case name checks that this lookup ignores case as well.
    ASSERT_TRUE(GetClassInfoA(other, ToLower(name).c_str(), &info));
    EXPECT_EQ(info.lpfnWndProc, CapturingProc) << "the module's own class first";
    // No class was registered for this instance, so the search goes past the private class to the
    // global one.
    ASSERT_TRUE(GetClassInfoA(reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x6000)), name.c_str(), &info));
    EXPECT_EQ(info.lpfnWndProc, RecordingProc) << "then the global class";
    // With the private and then the global class removed, the same lookup from `other` reaches the
    // system class.
    ASSERT_TRUE(UnregisterClassA(name.c_str(), other));
    ASSERT_TRUE(UnregisterClassA(name.c_str(), nullptr));
    ASSERT_TRUE(GetClassInfoA(other, name.c_str(), &info));
    EXPECT_EQ(info.lpfnWndProc, DefWindowProcA) << "then the system's";
    EXPECT_FALSE(UnregisterClassA(name.c_str(), nullptr)) << "system classes stay";
}

TEST_F(Lifecycle, TextIsKeptByDefaultProcessing) {
    HWND hwnd = Make("first title");
    char text[64];
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 11);
    EXPECT_STREQ(text, "first title");
    // A buffer of 6 leaves room for five characters and the ending null, so "first title" is cut
    // to "first".
    EXPECT_EQ(GetWindowTextA(hwnd, text, 6), 5);
    EXPECT_STREQ(text, "first");
    MessageLog::Instance().Clear();
    ASSERT_TRUE(SetWindowTextA(hwnd, "second"));
    EXPECT_EQ(MessageLog::Instance().Of(hwnd, {WM_SETTEXT}).size(), 1u);
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 6);
    EXPECT_EQ(StoredWindowText(hwnd), "second");
    EXPECT_EQ(GetWindowTextA(reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFFFFF0)), text, sizeof text), 0);
    // A failed read still leaves an empty string, not the "first" from the earlier call.
    EXPECT_EQ(text[0], '\0');
}

TEST_F(Lifecycle, AttachedStateLivesUntilAfterNcDestroy) {
    HWND hwnd = Make();
    auto state = std::make_shared<int>(42);
    std::weak_ptr<int> watch = state;
    // The pointer is moved in and `watch` holds no ownership, so after this line the test keeps no
    // reference of its own. If `watch` has expired after DestroyWindow, the window has let go of
    // the state.
    AttachWindowState(hwnd, std::move(state));
    EXPECT_EQ(*WindowStateAs<int>(hwnd), 42);
    DestroyWindow(hwnd);
    EXPECT_TRUE(watch.expired());
}

TEST_F(Lifecycle, WindowsOfAnEndedThreadDisappear) {
    HWND made = nullptr;
    // The thread ends without destroying its window. The join comes before the checks, so the
    // cleanup must be complete once the thread has been joined.
    std::thread([&] {
        made = CreateWindowExA(0, kClass, "worker", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }).join();
    ASSERT_TRUE(made);
    EXPECT_FALSE(IsWindow(made));
    // The stale handle is refused at once, so the send returns 0 and does not wait for a thread
    // that is gone.
    EXPECT_EQ(SendMessageA(made, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
}  // namespace w95::user
