// The dialog keyboard through IsDialogMessageA, on a modeless "Settings" dialog.
#include "test_dialogs.h"

namespace w95 {
namespace {

// Drives a modeless dialog by posting key messages to the focused window and passing them through
// IsDialogMessageA, then checks where the focus went and which buttons were clicked. SetUp creates
// and shows a fresh dialog for each test. Recorder notes button clicks in s_commands before
// handing the message to SettingsProc, so the dialog keeps its normal behaviour while being
// watched. A test moves the focus with SetFocus or Press, and the messages are handled before
// Press or Type returns.
class DialogKeyboardTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // OK must not end the dialog, because the tests go on using it after Enter has pressed
        // that button.
        m_data.endOnOk = false;
        m_dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(kSettingsDialog), nullptr, Recorder,
                                      reinterpret_cast<LPARAM>(&m_data));
        ASSERT_NE(m_dialog, nullptr);
        ShowWindow(m_dialog, SW_SHOW);
        // Clicks recorded while the dialog was created and shown are dropped, so a test sees just
        // its own.
        s_commands.clear();
    }
    void TearDown() override {
        DestroyWindow(m_dialog);
        DialogTest::TearDown();
    }

    // A key pressed while the focus is where it is now: its messages go through
    // IsDialogMessageA as a dialog's message loop passes them.
    void Press(WPARAM key, bool shift = false) {
        // The messages are all posted before the loop runs, so the key's release goes to the
        // window that had the focus when it was pressed, even if Tab moves the focus in between.
        // Shift encloses the key, or it would not count as held.
        if (shift) PostMessageA(GetFocus(), WM_KEYDOWN, VK_SHIFT, 0);
        PostMessageA(GetFocus(), WM_KEYDOWN, key, 0);
        PostMessageA(GetFocus(), WM_KEYUP, key, 0);
        if (shift) PostMessageA(GetFocus(), WM_KEYUP, VK_SHIFT, 0);
        RunLoop();
    }
    // The message says how the letter was typed: WM_SYSCHAR stands for Alt with the letter,
    // WM_CHAR for the letter alone.
    void Type(UINT message, char c) {
        PostMessageA(GetFocus(), message, static_cast<WPARAM>(c), 0);
        RunLoop();
    }
    void RunLoop() {
        MSG message;
        // PeekMessageA returns at once when the queue is empty, which ends the loop. A message the
        // dialog has consumed must not be dispatched as well, or the key would act twice.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(m_dialog, &message)) DispatchMessageA(&message);
    }

    int FocusId() const { return GetDlgCtrlID(GetFocus()); }

    static INT_PTR CALLBACK Recorder(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        // The high word test keeps out other notifications, such as those the edit sends when its
        // text changes.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) s_commands.push_back(LOWORD(wParam));
        return SettingsProc(dialog, message, wParam, lParam);
    }

    // Static because the dialog procedure is a plain callback without access to the fixture
    // object.
    static std::vector<int> s_commands;
    SettingsData m_data;
    HWND m_dialog = nullptr;
};

std::vector<int> DialogKeyboardTest::s_commands;

TEST_F(DialogKeyboardTest, InitialisationFocusesTheFirstTabStop) {
    EXPECT_EQ(FocusId(), kNameEdit);
    // With a null control the search starts outside the order: forward it yields the first tab
    // stop, backward the last.
    EXPECT_EQ(GetNextDlgTabItem(m_dialog, nullptr, FALSE), GetDlgItem(m_dialog, kNameEdit));
    EXPECT_EQ(GetNextDlgTabItem(m_dialog, nullptr, TRUE), GetDlgItem(m_dialog, IDCANCEL));
}

TEST_F(DialogKeyboardTest, TabSkipsDisabledControlsAndThoseWithoutATabStop) {
    std::vector<int> order;
    // There are six stops and the focus starts on the edit, so the sixth press returns there and
    // the seventh shows that the order repeats. kLarge, kApply and kHelp are passed over.
    for (int i = 0; i < 7; ++i) {
        Press(VK_TAB);
        order.push_back(FocusId());
    }
    EXPECT_EQ(order, (std::vector<int>{kRemember, kSmall, kFolders, IDOK, IDCANCEL, kNameEdit, kRemember}));
    EXPECT_TRUE(s_commands.empty());
}

TEST_F(DialogKeyboardTest, ShiftTabGoesBackAndWraps) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        Press(VK_TAB, true);
        order.push_back(FocusId());
    }
    // The start is the first stop, so the very first press already wraps to IDCANCEL.
    EXPECT_EQ(order, (std::vector<int>{IDCANCEL, IDOK, kFolders}));
}

TEST_F(DialogKeyboardTest, ADisabledControlLeavesTheOrderUntilEnabled) {
    // Once enabled, kApply takes its place between kSmall and kFolders. Hiding kFolders then makes
    // IDOK the next stop.
    EnableWindow(GetDlgItem(m_dialog, kApply), TRUE);
    SetFocus(GetDlgItem(m_dialog, kSmall));
    Press(VK_TAB);
    EXPECT_EQ(FocusId(), kApply);
    ShowWindow(GetDlgItem(m_dialog, kFolders), SW_HIDE);
    Press(VK_TAB);
    EXPECT_EQ(FocusId(), IDOK) << "a hidden control is skipped too";
}

TEST_F(DialogKeyboardTest, TabbingIntoAnEditSelectsItsText) {
    SetDlgItemTextA(m_dialog, kNameEdit, "Backup");
    // IDCANCEL is the last stop, so one Tab wraps into the edit. The focus has to arrive by Tab,
    // since that is what selects the text.
    SetFocus(GetDlgItem(m_dialog, IDCANCEL));
    Press(VK_TAB);
    // Both start with wrong values, so EM_GETSEL must write each of them; 6 is the length of
    // "Backup".
    DWORD start = 1, end = 0;
    SendDlgItemMessageA(m_dialog, kNameEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);
}

TEST_F(DialogKeyboardTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
    Press(VK_RETURN);  // from the edit: the default button
    SetFocus(GetDlgItem(m_dialog, IDCANCEL));
    Press(VK_RETURN);  // a focused push button is pressed itself
    SetFocus(GetDlgItem(m_dialog, kRemember));
    // Changes the default while a check box has the focus, so the third Enter goes to kHelp. The
    // default style must move with it from IDOK, as the two style checks below show.
    SendMessageA(m_dialog, DM_SETDEFID, kHelp, 0);
    Press(VK_RETURN);
    EXPECT_EQ(s_commands, (std::vector<int>{IDOK, IDCANCEL, kHelp}));
    EXPECT_EQ(SendMessageA(m_dialog, DM_GETDEFID, 0, 0), MAKELRESULT(kHelp, DC_HASDEFID));
    EXPECT_EQ(GetWindowLongA(GetDlgItem(m_dialog, kHelp), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(GetDlgItem(m_dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kRemember), static_cast<UINT>(BST_UNCHECKED))
        << "Enter does not click a check box";
}

TEST_F(DialogKeyboardTest, EscapeCancelsUnlessCancelIsDisabled) {
    Press(VK_ESCAPE);
    EnableWindow(GetDlgItem(m_dialog, IDCANCEL), FALSE);
    Press(VK_ESCAPE);
    // One entry for two presses: the second Escape finds Cancel disabled and clicks nothing.
    EXPECT_EQ(s_commands, (std::vector<int>{IDCANCEL}));
}

TEST_F(DialogKeyboardTest, MnemonicsClickButtonsAndLabelsLeadToTheirControl) {
    SetFocus(GetDlgItem(m_dialog, IDOK));
    // The mnemonic is found regardless of case, and it clicks the button as well as focusing it.
    Type(WM_SYSCHAR, 'r');  // Alt+R
    EXPECT_EQ(FocusId(), kRemember);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kRemember), static_cast<UINT>(BST_CHECKED));
    Type(WM_CHAR, 'L');  // no Alt needed outside an edit
    EXPECT_EQ(FocusId(), kLarge);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kLarge), static_cast<UINT>(BST_CHECKED));
    Type(WM_SYSCHAR, 'n');  // the label "&Name:" leads to the edit after it
    EXPECT_EQ(FocusId(), kNameEdit);
    Type(WM_CHAR, 'h');  // in the edit a letter is typed, not a mnemonic
    char text[8];
    GetDlgItemTextA(m_dialog, kNameEdit, text, sizeof text);
    EXPECT_STREQ(text, "h");
    // The focus is in the edit here, and with Alt the letter is still a mnemonic: this clicks
    // kHelp, where the plain letter above was typed.
    Type(WM_SYSCHAR, 'h');
    Type(WM_SYSCHAR, 'a');  // "&Apply" is disabled
    EXPECT_EQ(s_commands, (std::vector<int>{kRemember, kLarge, kHelp}));
}

TEST_F(DialogKeyboardTest, ArrowsMoveWithinTheGroupAndCheckAutomaticRadioButtons) {
    SetFocus(GetDlgItem(m_dialog, kSmall));
    // The group holds kSmall and kLarge, so right goes to the second and down comes back to the
    // first. An arrow checks the button it reaches and thereby clears the other.
    Press(VK_RIGHT);
    EXPECT_EQ(FocusId(), kLarge);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kLarge), static_cast<UINT>(BST_CHECKED));
    Press(VK_DOWN);  // wraps within the group
    EXPECT_EQ(FocusId(), kSmall);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kSmall), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kLarge), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(GetNextDlgGroupItem(m_dialog, GetDlgItem(m_dialog, IDOK), FALSE), GetDlgItem(m_dialog, IDCANCEL));
}

TEST_F(DialogKeyboardTest, MessagesOfOtherWindowsAreNotTheDialogs) {
    // The desktop is neither the dialog nor one of its children, so its Tab must be left to the
    // caller. A null dialog or a null message is refused in the same way.
    MSG message = {GetDesktopWindow(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageA(m_dialog, &message));
    EXPECT_FALSE(IsDialogMessageA(nullptr, &message));
    EXPECT_FALSE(IsDialogMessageA(m_dialog, nullptr));
}

}  // namespace
}  // namespace w95
