// Window longs, extra bytes, subclassing and properties.
#include "window_test_support.h"

namespace w95::user {
namespace {

using WindowData = WindowTest;

// Covers the data a window carries: its procedure, window longs, extra bytes, style and
// properties. The windows belong to the recording class of WindowTest, so MessageLog shows what
// reached the original procedure, while g_subclassCalls counts what reached Subclass. Subclass
// forwards through g_original, which therefore has to be set before a message other than WM_USER
// arrives.
WNDPROC g_original = nullptr;
int g_subclassCalls = 0;

// Answers WM_USER itself and passes everything else on, as a subclass does.
LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++g_subclassCalls;
    if (message == WM_USER) return 1234;
    return CallWindowProcA(g_original, hwnd, message, wParam, lParam);
}

TEST_F(WindowData, SubclassingReplacesTheProcedureAndChainsToTheOld) {
    // The title has 10 characters, which is the length expected from WM_GETTEXTLENGTH below.
    HWND hwnd = Make("subclassed");
    g_subclassCalls = 0;
    // g_original is filled only when SetWindowLongA returns, so no message may be sent to the
    // window between the swap and this assignment.
    g_original = reinterpret_cast<WNDPROC>(SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(g_original, RecordingProc);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
    MessageLog::Instance().Clear();
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 1234);
    EXPECT_EQ(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0), 10);
    EXPECT_EQ(g_subclassCalls, 2);
    // Both sends went through Subclass, but WM_USER was answered there, so the recording procedure
    // logged only the second.
    EXPECT_EQ(MessageLog::Instance().Of(hwnd, {WM_USER, WM_GETTEXTLENGTH}), std::vector<UINT>{WM_GETTEXTLENGTH});
    EXPECT_EQ(SetWindowLongA(hwnd, GWL_WNDPROC, 0), 0) << "a window always has a procedure";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowData, LongsAndExtraBytes) {
    HWND parent = Make("parent");
    HWND child = MakeChild(parent, 33);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 33);
    EXPECT_EQ(GetDlgCtrlID(child), 33);
    EXPECT_EQ(GetWindowLongA(child, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(parent));
    EXPECT_EQ(GetWindowLongA(child, GWL_HINSTANCE), reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_CHILD);

    // Pointers survive the user data and the pointer-sized extra slots.
    int object = 0;
    EXPECT_EQ(SetWindowLongA(child, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLongA(child, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&object));
    // The class has 16 extra bytes, which is room for two pointers, at offsets 0 and 8.
    EXPECT_EQ(SetWindowLongPtrA(child, 8, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, 8), reinterpret_cast<LONG_PTR>(&object));
    // GetWindowLongA reads four bytes, sign-extended.
    EXPECT_EQ(SetWindowLongA(child, 0, -5), 0);
    EXPECT_EQ(GetWindowLongA(child, 0), -5);
    // On a little-endian machine the upper half of the pointer stored at 8 lies at offset 12. Both
    // sides are sign-extended, so they compare equal.
    EXPECT_EQ(GetWindowLongA(child, 12), GetWindowLongPtrA(child, 8) >> 32);

    // A four-byte read must end within the 16 extra bytes, so 12 is the last valid offset; 13 + 4
    // = 17 is already too far.
    for (int offset : {13, 16, 100}) {
        SetLastError(0);
        EXPECT_EQ(GetWindowLongA(child, offset), 0) << offset;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << offset;
    }
    // An eight-byte read ends at 9 + 8 = 17, so offset 8 is the last one that fits.
    EXPECT_EQ(GetWindowLongPtrA(child, 9), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST_F(WindowData, StyleChangesAreAnnounced) {
    HWND hwnd = Make("styled", WS_POPUP);
    MessageLog::Instance().Clear();
    LONG_PTR old = SetWindowLongA(hwnd, GWL_STYLE, WS_POPUP | WS_BORDER);
    // WS_POPUP is the top bit of the style, so the sign-extended result is negative and the
    // expected value has to go through LONG as well.
    EXPECT_EQ(old, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE), static_cast<LONG>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(MessageLog::Instance().Of(hwnd, {WM_STYLECHANGING, WM_STYLECHANGED}),
              (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
}

TEST_F(WindowData, PropertiesByNameWithoutCaseAndByAtom) {
    HWND hwnd = Make();
    int value = 0;
    EXPECT_TRUE(SetPropA(hwnd, "Owner", &value));
    EXPECT_EQ(GetPropA(hwnd, "OWNER"), &value);
    EXPECT_TRUE(SetPropA(hwnd, "owner", reinterpret_cast<HANDLE>(2)));
    EXPECT_EQ(GetPropA(hwnd, "Owner"), reinterpret_cast<HANDLE>(2)) << "replaced, not added";
    // A name may also be an atom, passed as a small number in place of the string pointer.
    EXPECT_TRUE(SetPropA(hwnd, MAKEINTATOM(0xC123), reinterpret_cast<HANDLE>(3)));
    EXPECT_EQ(GetPropA(hwnd, MAKEINTATOM(0xC123)), reinterpret_cast<HANDLE>(3));
    // Removal hands back the stored value, so the second removal, which finds nothing, returns
    // null.
    EXPECT_EQ(RemovePropA(hwnd, "OWNER"), reinterpret_cast<HANDLE>(2));
    EXPECT_EQ(GetPropA(hwnd, "Owner"), nullptr);
    EXPECT_EQ(RemovePropA(hwnd, "Owner"), nullptr);
    // An empty name is refused, and so is a handle that belongs to no window.
    EXPECT_FALSE(SetPropA(hwnd, "", &value));
    EXPECT_FALSE(SetPropA(reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFFFFF0)), "x", &value));
}

}  // namespace
}  // namespace w95::user
