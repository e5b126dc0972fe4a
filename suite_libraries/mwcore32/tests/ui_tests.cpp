// Message boxes, notices, dialogs and list boxes, shown through the headless UI.
#include <string>
#include <vector>

#include "mwcore_test.h"

namespace mwcore_test {
namespace {

class UiTest : public MwCoreTest {
protected:
    static LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(hwnd, uMsg, wParam, lParam);
    }

    // A plain top-level window of the test's own class.
    HWND MakeWindow(DWORD dwStyle, int x, int y, int cx, int cy, HWND hwndOwner = nullptr) {
        // The class is registered on first use and found again by later calls in the same process,
        // where a second registration would fail.
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = PlainWindowProc;
        windowClass.lpszClassName = "MwCoreTestWindow";
        WNDCLASSA existing;
        if (!GetClassInfoA(nullptr, windowClass.lpszClassName, &existing)) RegisterClassA(&windowClass);
        return CreateWindowExA(0, windowClass.lpszClassName, "Test", dwStyle, x, y, cx, cy, hwndOwner, nullptr, nullptr,
                               nullptr);
    }
};

// Builds a block from the fields that vary between boxes. The four reserved fields set here get 1,
// and what is not named stays zero.
MWMSGBOXPARAMS SuiteBoxParams(WORD wKind, WORD wButtonCount, WORD wButtonStyle, LPCSTR lpszButtons) {
    MWMSGBOXPARAMS params = {};
    params.dwReserved2 = params.dwReserved6 = 1;
    params.wReserved10 = params.wReserved16 = 1;
    params.wKind = wKind;
    params.wButtonCount = wButtonCount;
    params.wButtonStyle = wButtonStyle;
    params.lpszButtons = lpszButtons;
    return params;
}

// The script's one rule matches texts beginning with "Delete", so the first box is answered with
// Cancel. The other two match no rule and take their default button.
TEST_F(UiTest, TheParameterBlockChoosesIconAndButtonsAndTheScriptAnswers) {
    Ui().UseScript("on messagebox text=\"Delete*\"\n  press Cancel\n");
    MWMSGBOXPARAMS confirm = SuiteBoxParams(MW_BOX_KIND_CONFIRMATION, 2, MW_BOX_BUTTONS_OK, "GTMB_OK | GTMB_CANCEL");
    EXPECT_EQ(MwSuiteMessageBox(nullptr, 0, TestModule(), "Delete the selected snapshots?",
                                MAKEINTRESOURCEA(kWarningCaptionRow), &confirm),
              IDCANCEL);
    // The proceed style still shows the buttons as OK and Cancel, and its first button answers
    // IDOK.
    MWMSGBOXPARAMS proceed =
        SuiteBoxParams(MW_BOX_KIND_CONFIRMATION, 2, MW_BOX_BUTTONS_PROCEED, "GTMB_PROCEED | GTMB_CANCEL");
    EXPECT_EQ(MwSuiteMessageBox(nullptr, 0, TestModule(), "Restore this file?", "Timeloom - Confirm", &proceed), IDOK);
    MWMSGBOXPARAMS error = SuiteBoxParams(MW_BOX_KIND_ERROR, 1, MW_BOX_BUTTONS_OK, "GTMB_OK");
    EXPECT_EQ(MwSuiteMessageBox(nullptr, 0, TestModule(), "The file did not exist.", "Timeloom - Error", &error), IDOK);
    // The caption is a row the module lacks, so the call answers 0 without showing a box; the
    // journal below has three lines for four calls.
    EXPECT_EQ(MwSuiteMessageBox(nullptr, 0, TestModule(), "x", MAKEINTRESOURCEA(999), &error), 0) << "no such row";
    EXPECT_EQ(Ui().JournalLines(),
              (std::vector<std::string>{
                  "MessageBox program=\"mwcore32_tests\" caption=\"Timeloom - Warning\" "
                  "text=\"Delete the selected snapshots?\" icon=question buttons=\"OK\",\"Cancel\" default=\"OK\" "
                  "answer=\"Cancel\" by=rule:1",
                  "MessageBox program=\"mwcore32_tests\" caption=\"Timeloom - Confirm\" text=\"Restore this file?\" "
                  "icon=question buttons=\"OK\",\"Cancel\" default=\"OK\" answer=\"OK\" by=default",
                  "MessageBox program=\"mwcore32_tests\" caption=\"Timeloom - Error\" text=\"The file did not exist.\" "
                  "icon=error buttons=\"OK\" default=\"OK\" answer=\"OK\" by=default",
              }));
}

TEST_F(UiTest, AStringTableBoxShowsItsTwoRowsWithTheGivenStyle) {
    // This rule matches on the caption, so Cancel also proves that the caption row was loaded from
    // the module.
    Ui().UseScript("on messagebox caption=\"Timeloom - Information\"\n  press Cancel\n");
    EXPECT_EQ(MwStringMessageBox(nullptr, TestModule(), kBinaryFileRow, kInformationCaptionRow,
                                 MB_OKCANCEL | MB_ICONINFORMATION),
              IDCANCEL);
    EXPECT_EQ(Ui().LastJournalLine(),
              "MessageBox program=\"mwcore32_tests\" caption=\"Timeloom - Information\" "
              "text=\"Cannot View a binary file.\" icon=information buttons=\"OK\",\"Cancel\" default=\"OK\" "
              "answer=\"Cancel\" by=rule:1");
    // Here the text row is the missing one, while the caption row exists.
    EXPECT_EQ(MwStringMessageBox(nullptr, TestModule(), 999, kInformationCaptionRow, MB_OK), 0);
    EXPECT_EQ(Ui().JournalLines().size(), 1u) << "a missing row shows nothing";
}

TEST_F(UiTest, ANoticeIsAWindowShownUntilItIsClosed) {
    HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    ASSERT_NE(owner, nullptr);
    // The call returns while the notice is still on screen, unlike a message box, so the caller
    // holds the handle and has to close it.
    HWND notice = MwShowNotice(owner, TestModule(), kRestartNoticeRow);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(IsWindow(notice));
    EXPECT_TRUE(IsWindowVisible(notice));
    EXPECT_EQ(GetWindow(notice, GW_OWNER), owner);
    EXPECT_EQ(Ui().LastJournalLine(),
              "ModelessDialog program=\"mwcore32_tests\" id=0 caption=\"\" text=\"Your computer will now restart.\" "
              "buttons=");
    // An ordinary window is refused, which keeps a wrong handle from destroying the caller's own
    // window; the owner is still needed below.
    EXPECT_EQ(MwCloseNotice(owner), 0) << "only notices are closed";
    EXPECT_EQ(MwCloseNotice(notice), 1);
    EXPECT_FALSE(IsWindow(notice));
    // Closing twice is harmless: the handle no longer names a window, and the answer is 0.
    EXPECT_EQ(MwCloseNotice(notice), 0);
    EXPECT_EQ(MwShowNotice(nullptr, TestModule(), 999), nullptr) << "no such row";
    DestroyWindow(owner);
}

// Carries what the dialog procedure saw back to the test. It lives on the test's stack, which is
// enough because the modal call returns after the dialog is gone.
struct DetailsRun {
    LPARAM received = 0;
    RECT placed = {};
};

// Records the parameter and the placed rectangle when the dialog starts, and ends it when OK is
// pressed. Other messages answer FALSE and so get the dialog's default handling.
INT_PTR CALLBACK DetailsProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_INITDIALOG) {
        auto* run = reinterpret_cast<DetailsRun*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        run->received = lParam;
        MwCenterWindow(hwnd);
        // The rectangle is read after centring, because before it the window still has the
        // position it was created with.
        GetWindowRect(hwnd, &run->placed);
        return TRUE;
    }
    if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // This 42 is what MwDialogBoxParam returns to the test, so it differs from IDOK to show
        // that the value is passed through.
        MwEndDialog(hwnd, 42);
        return TRUE;
    }
    return FALSE;
}

TEST_F(UiTest, AModalDialogGetsItsParameterAndAnswersWhatEndedIt) {
    HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    DetailsRun run;
    EXPECT_EQ(MwDialogBoxParam(TestModule(), MAKEINTRESOURCEA(kDetailsDialog), owner, DetailsProc,
                               reinterpret_cast<LPARAM>(&run)),
              42);
    EXPECT_EQ(run.received, reinterpret_cast<LPARAM>(&run));
    // The owner spans 100 to 500 across and 100 to 400 down, so its centre is 300, 250. The
    // tolerance of 1 allows for halves lost in integer division.
    EXPECT_NEAR((run.placed.left + run.placed.right) / 2, 300, 1) << "centred on the owner";
    EXPECT_NEAR((run.placed.top + run.placed.bottom) / 2, 250, 1);
    // Without a template no dialog runs, and -1 tells that apart from the 42 of a finished one.
    EXPECT_EQ(MwDialogBoxParam(TestModule(), MAKEINTRESOURCEA(999), owner, DetailsProc, 0), -1);
    DestroyWindow(owner);
}

TEST_F(UiTest, AWindowIsCentredOnItsOwnerAndKeptOnTheScreen) {
    HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    HWND popup = MakeWindow(WS_POPUP, 0, 0, 200, 100, owner);
    // Centring a 200 by 100 popup on the 400 by 300 owner gives left 100 + (400 - 200) / 2 = 200
    // and top 100 + (300 - 100) / 2 = 200.
    ASSERT_EQ(MwCenterWindow(popup), 1);
    RECT placed;
    GetWindowRect(popup, &placed);
    EXPECT_EQ(placed.left, 200);
    EXPECT_EQ(placed.top, 200);
    EXPECT_EQ(placed.right - placed.left, 200) << "the size stays";
    // With the owner at -300, -200 the centred corner would be -200, -100. Both coordinates are
    // off the screen and are raised to 0.
    SetWindowPos(owner, nullptr, -300, -200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(MwCenterWindow(popup), 1);
    GetWindowRect(popup, &placed);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    HWND lonely = MakeWindow(WS_POPUP, 0, 0, 200, 100);
    ASSERT_EQ(MwCenterWindow(lonely), 1);
    GetWindowRect(lonely, &placed);
    EXPECT_EQ(placed.left, (GetSystemMetrics(SM_CXSCREEN) - 200) / 2) << "on the screen without an owner";
    EXPECT_EQ(MwCenterWindow(nullptr), 0);
    DestroyWindow(lonely);
    // Destroying the owner destroys the popup it owns as well, so the popup needs no call of its
    // own.
    DestroyWindow(owner);
}

TEST_F(UiTest, TheSelectionOfAMultiSelectListBoxComesAsAnArrayWithItsCount) {
    HWND parent = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL, 0, 0, 160, 100, parent,
                                nullptr, nullptr, nullptr);
    HWND single =
        CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE, 0, 100, 160, 100, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    for (const char* item : {"newest", "second", "third", "fourth"}) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageA(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // The pointer starts as a non-null dummy, so finding null afterwards shows that the call sets
    // it even when nothing is selected.
    int* items = reinterpret_cast<int*>(1);
    EXPECT_EQ(MwGetListBoxSelection(list, &items), 0);
    EXPECT_EQ(items, nullptr);
    // The items are selected as 3, then 1, but the array comes back as 1, 3: in list order, not in
    // order of selection.
    SendMessageA(list, LB_SETSEL, TRUE, 3);
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    ASSERT_EQ(MwGetListBoxSelection(list, &items), 2);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(std::vector<int>(items, items + 2), (std::vector<int>{1, 3}));
    // The array belongs to the caller, who releases it with MwFree.
    MwFree(items);
    // This list box does have a selected item, so the answer 0 comes from its kind and not from an
    // empty selection.
    SendMessageA(single, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(MwGetListBoxSelection(single, &items), 0) << "not a multi-select list box";
    EXPECT_EQ(items, nullptr);
    // The list box has neither border nor scroll bar, so its client area is as wide as the window,
    // 160.
    EXPECT_EQ(MwGetClientWidth(list), 160);
    EXPECT_EQ(MwGetClientWidth(nullptr), 0);
    // Both list boxes are children of this window and go with it.
    DestroyWindow(parent);
}

}  // namespace
}  // namespace mwcore_test
