// Modal and modeless dialogs from templates, driven headless.
#include "test_dialogs.h"

namespace w95 {
namespace {

// Runs dialogs from templates without a person at the screen and checks both what the caller gets
// back and what the journal says. The dialog procedures end their dialogs with values of their
// own, such as 77, so a returned answer shows which path was taken. A modal dialog is answered by
// a script rule, by its default button, by itself or by force, and the end of its journal line
// tells which. Modeless dialogs are used where a test must look at controls, units or message
// results, and those tests destroy the window themselves.
class DialogBoxTest : public DialogTest {};

// The creation parameter becomes the number in the text. OK ends with 77 and Cancel with 78 rather
// than with the button ids, so the result can't be mistaken for a plain IDOK or IDCANCEL.
static INT_PTR CALLBACK FatalErrorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The longest number, -2147483648, has 11 characters, so the text needs 26 bytes with its
        // terminator.
        char text[64];
        wsprintfA(text, "Fatal Error (%d)", static_cast<int>(lParam));
        SetDlgItemTextA(dialog, 1000, text);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 77 : 78);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogBoxTest, AModalDialogWithoutARuleIsAnsweredByItsDefaultButton) {
    // 10001 passes through lParam into control 1000, and the journal line must show the text as
    // the procedure set it, not as the template had it.
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kFatalErrorDialog), nullptr, FatalErrorProc, 10001), 77);
    EXPECT_EQ(Ui().JournalLines(),
              (std::vector<std::string>{
                  "Dialog program=\"dialogs_tests\" id=101 caption=\"Notepad Monitor\" text=\"Fatal Error (10001)\" "
                  "buttons=\"OK\" default=\"OK\" pressed=\"OK\" answer=77 by=default"}));
}

TEST_F(DialogBoxTest, AScriptedDialogSetsAnEditTextAndPressesOk) {
    // Two layers of escaping apply: four backslashes here are two in the script, and the script
    // reads those as the one backslash expected in data.name.
    Ui().UseScript(
        "on dialog id=200\n"
        "  set 1001 \"Backup of C:\\\\WINDOWS\"\n"
        "  check 1002\n"
        "  select 1007 GAMES\n"
        "  press OK\n");
    SettingsData data;
    // The old name shows up in the journal line although the rule replaces it, so the line's text
    // is taken before the actions run.
    std::strcpy(data.name, "old");
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kSettingsDialog), nullptr, SettingsProc,
                              reinterpret_cast<LPARAM>(&data)),
              IDOK);
    EXPECT_STREQ(data.name, "Backup of C:\\WINDOWS");
    EXPECT_TRUE(data.remember);
    EXPECT_EQ(data.selectionChanges, 1);
    EXPECT_EQ(Ui().JournalLines(),
              (std::vector<std::string>{
                  "Dialog program=\"dialogs_tests\" id=200 caption=\"Settings\" text=\"Name:\\nold\" "
                  "buttons=\"Apply\",\"Help\",\"OK\",\"Cancel\" default=\"OK\" pressed=\"OK\" answer=1 by=rule:1"}));
}

TEST_F(DialogBoxTest, ScriptActionsAreThoseAPersonCouldDo) {
    // An action that cannot be done is journaled as a problem and the rule carries on. Of the
    // seven actions, check 1003 and the press of Cancel succeed, which leaves four problem lines
    // followed by the dialog's own line.
    Ui().UseScript(
        "on dialog caption=Settings\n"
        "  press Apply\n"  // disabled
        "  check 1003\n"
        "  uncheck 1003\n"        // a radio button is not clicked off
        "  set 1000 \"label\"\n"  // a static text is not typed into
        "  select 1007 Missing\n"
        "  press Cancel\n");
    SettingsData data;
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kSettingsDialog), nullptr, SettingsProc,
                              reinterpret_cast<LPARAM>(&data)),
              IDCANCEL);
    std::vector<std::string> lines = Ui().JournalLines();
    // An ASSERT, since the lines are indexed up to 4 below.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("no button \\\"Apply\\\" to press"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no check box or radio button 1003"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("no control 1000 to set"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("no item \\\"Missing\\\" in list 1007"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find(" pressed=\"Cancel\" answer=2 by=rule:1"), std::string::npos) << lines[4];
}

TEST_F(DialogBoxTest, ADialogThatWillNotEndIsEndedByForce) {
    SettingsData data;
    // With this off, pressing the default button does not end the dialog. The run must still
    // finish, so it comes back with IDCANCEL, an empty pressed field and by=forced instead of
    // looping.
    data.endOnOk = false;
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kSettingsDialog), nullptr, SettingsProc,
                              reinterpret_cast<LPARAM>(&data)),
              IDCANCEL);
    EXPECT_NE(Ui().LastJournalLine().find(" pressed=\"\" answer=2 by=forced"), std::string::npos);
}

// Hands its creation parameter straight back as the result, so a caller can tell that
// WM_INITDIALOG was reached and which value came through.
static INT_PTR CALLBACK EndsAtOnceProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    EndDialog(dialog, lParam);
    return TRUE;
}

TEST_F(DialogBoxTest, ADialogEndedWhileInitialisingIsNeverShown) {
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kFatalErrorDialog), nullptr, EndsAtOnceProc, 42), 42);
    EXPECT_TRUE(Ui().JournalLines().empty());
}

static INT_PTR CALLBACK ClosesByPostingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // Posted rather than sent, so it waits in the queue until initialisation is over. The
        // default dialog handling then turns it into the IDCANCEL command below; the 5 is distinct
        // from IDCANCEL and shows that the procedure gave the answer.
        PostMessageA(dialog, WM_CLOSE, 0, 0);  // closing is cancelling
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 5);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogBoxTest, WhatTheDialogPostsItselfRunsBeforeAnyoneAnswers) {
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kEmptyDialog), nullptr, ClosesByPostingProc, 0), 5);
    EXPECT_NE(Ui().LastJournalLine().find(" pressed=\"\" answer=5 by=self"), std::string::npos)
        << Ui().LastJournalLine();
}

TEST_F(DialogBoxTest, TemplatesThatCannotBeHadFail) {
    // A modal call reports failure as -1, a modeless one as a null handle. 999 names no template,
    // and the last error says so; the null template pointer fails the same way.
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(999), nullptr, FatalErrorProc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(CreateDialogParamA(Instance(), MAKEINTRESOURCEA(999), nullptr, FatalErrorProc, 0), nullptr);
    EXPECT_EQ(DialogBoxIndirectParamA(Instance(), nullptr, nullptr, FatalErrorProc, 0), -1);

    // An item whose class does not exist makes the whole dialog fail, until DS_NOFAILCREATE is
    // added to the same template. The dialog is then created without it and the procedure returns
    // its 3.
    static const W95_DLGITEM kBadItems[] = {{"", 1, "NoSuchClass", WS_VISIBLE, 0, 0, 10, 10}};
    W95_DLGTEMPLATE bad = {0, 0, 50, 50, WS_POPUP, "Bad", 8, "MS Sans Serif", kBadItems, 1};
    EXPECT_EQ(DialogBoxIndirectParamA(Instance(), &bad, nullptr, FatalErrorProc, 0), -1);
    bad.dwStyle |= DS_NOFAILCREATE;
    EXPECT_EQ(DialogBoxIndirectParamA(Instance(), &bad, nullptr, EndsAtOnceProc, 3), 3);
    EXPECT_TRUE(Ui().JournalLines().empty());
}

TEST_F(DialogBoxTest, ControlsArePlacedInDialogUnits) {
    SettingsData data;
    data.endOnOk = false;
    HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(kSettingsDialog), nullptr, SettingsProc,
                                     reinterpret_cast<LPARAM>(&data));
    ASSERT_NE(dialog, nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 335);   // 223 units of 6/4 pixel, rounded
    EXPECT_EQ(client.bottom, 180);  // 111 units of 13/8 pixel, rounded
    RECT ok;
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    // GetWindowRect gives screen coordinates, while a template places items relative to the client
    // area. The rectangle is converted as two points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
    // Left, top, right and bottom in dialog units: 113 units across are 169.5 pixels and 90 down
    // are 146.25 before rounding. Comparing with MapDialogRect checks that creation and mapping
    // round alike.
    RECT expected = {113, 90, 113 + 50, 90 + 14};
    ASSERT_TRUE(MapDialogRect(dialog, &expected));
    EXPECT_EQ(ok.left, expected.left);
    EXPECT_EQ(ok.top, expected.top);
    EXPECT_EQ(ok.right, expected.right);
    EXPECT_EQ(ok.bottom, expected.bottom);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, kFolders)), kFolders);
    // An unknown id gives null and sets the last error, which the next line reads before another
    // call can change it.
    EXPECT_EQ(GetDlgItem(dialog, 4711), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    // The low word is the default button's id; the high word says that there is one.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_TRUE(Ui().JournalLines().empty()) << "a dialog without WS_VISIBLE has not been shown";
    DestroyWindow(dialog);
}

TEST_F(DialogBoxTest, DialogItemsAreReadAndWrittenByIdAndNumber) {
    SettingsData data;
    HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(kSettingsDialog), nullptr, SettingsProc,
                                     reinterpret_cast<LPARAM>(&data));
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // Blanks around a number are accepted, letters after it are not. 4294967295 is the largest
    // unsigned value, so one more fails, and 2147483648 is one too many for a signed int. A
    // failure gives 0, which is why the translated flag has to be checked as well.
    const Case cases[] = {
        {"  42 ", FALSE, 42, TRUE},
        {"-17", TRUE, static_cast<UINT>(-17), TRUE},
        {"-17", FALSE, 0, FALSE},
        {"12abc", FALSE, 0, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE},
        {"", FALSE, 0, FALSE},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetDlgItemTextA(dialog, kNameEdit, c.text));
        // Neither TRUE nor FALSE, so the comparison below fails if the call leaves the flag
        // unwritten.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, kNameEdit, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemInt(dialog, kNameEdit, static_cast<UINT>(-5), TRUE);
    char text[8];
    EXPECT_EQ(GetDlgItemTextA(dialog, kNameEdit, text, sizeof text), 2u);
    EXPECT_STREQ(text, "-5");
    // The buffer still holds "-5" here; a missing control must empty it, not just return 0.
    EXPECT_EQ(GetDlgItemTextA(dialog, 4711, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");

    // Checks the last id and clears the others in the range from the first to the second, hence
    // the two states below.
    EXPECT_TRUE(CheckRadioButton(dialog, kSmall, kLarge, kLarge));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSmall), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLarge), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(dialog, kFolders, LB_GETCOUNT, 0, 0), 3);
    DestroyWindow(dialog);
}

TEST_F(DialogBoxTest, AShownModelessDialogIsNotedAndEndDialogHidesIt) {
    static const W95_DLGITEM kNoticeItems[] = {{"Restarting Windows...", 17, "Static", WS_VISIBLE, 5, 5, 100, 10}};
    static const W95_DLGTEMPLATE kNotice = {
        0, 0, 110, 20, WS_POPUP | WS_VISIBLE | WS_CAPTION, "Notepad", 8, "MS Sans Serif", kNoticeItems, 1};
    // WS_VISIBLE in the template shows the dialog during creation, so the journal line is there as
    // soon as the call returns. It has no pressed or answer field, as nobody waits for a result.
    HWND notice = CreateDialogIndirectParamA(Instance(), &kNotice, nullptr, FatalErrorProc, 0);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(IsWindowVisible(notice));
    EXPECT_EQ(Ui().JournalLines(),
              (std::vector<std::string>{"ModelessDialog program=\"dialogs_tests\" id=0 caption=\"Notepad\" "
                                        "text=\"Restarting Windows...\" buttons="}));
    // On a modeless dialog EndDialog hides the window but does not destroy it, so DestroyWindow
    // still succeeds afterwards. Once the handle is gone, EndDialog fails.
    EXPECT_TRUE(EndDialog(notice, 1));
    EXPECT_FALSE(IsWindowVisible(notice));
    EXPECT_TRUE(DestroyWindow(notice));
    EXPECT_FALSE(EndDialog(notice, 1));
}

// Starts as TRUE, so the FALSE expected later can only have been written by InnerProc.
static BOOL g_ownerEnabledMeanwhile = TRUE;

static INT_PTR CALLBACK InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // A WM_COMMAND arrives while the inner modal dialog is running, which is the moment when its
    // owner must be disabled. Everything else is left to FatalErrorProc.
    if (message == WM_COMMAND) g_ownerEnabledMeanwhile = IsWindowEnabled(GetWindow(dialog, GW_OWNER));
    return FatalErrorProc(dialog, message, wParam, lParam);
}

// TRUE means that the message was handled; the value the sender gets travels through
// DWLP_MSGRESULT instead of the return value.
static INT_PTR CALLBACK AnsweringProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;  // keeps the focus where it is
    case WM_USER + 5: SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1234); return TRUE;
    case WM_USER + 6: return TRUE;  // handled without a result
    default: return FALSE;
    }
}

TEST_F(DialogBoxTest, ADialogProcedureAnswersThroughItsMessageResult) {
    HWND dialog = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(kFatalErrorDialog), nullptr, AnsweringProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetFocus(), nullptr) << "WM_INITDIALOG answered FALSE";
    EXPECT_EQ(SendMessageA(dialog, WM_USER + 5, 0, 0), 1234);
    // The 1234 stored for the previous message must not leak into this one, so a handled message
    // without a result yields 0.
    EXPECT_EQ(SendMessageA(dialog, WM_USER + 6, 0, 0), 0);
    // Closing becomes an IDCANCEL command, which AnsweringProc ignores, so the window stays.
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(dialog)) << "closing a dialog is its procedure's business";
    DestroyWindow(dialog);
}

// Opens a second modal dialog from within the handling of OK and ends only after that one has
// returned. The inner default button gives 77, so this dialog ends with 78; a cancelled inner
// dialog would have made it 79.
static INT_PTR CALLBACK OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return message == WM_INITDIALOG;
    if (LOWORD(wParam) == IDOK) {
        INT_PTR inner =
            DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kFatalErrorDialog), dialog, InnerProc, 7);
        EndDialog(dialog, inner + 1);
    }
    return TRUE;
}

TEST_F(DialogBoxTest, ADialogOpenedFromADialogIsJournaledFirst) {
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kSettingsDialog), nullptr, OuterProc, 0), 78);
    EXPECT_FALSE(g_ownerEnabledMeanwhile) << "the owner is disabled while its dialog runs";
    std::vector<std::string> lines = Ui().JournalLines();
    // The inner dialog ends while the outer one is still handling its button, so its line is
    // written first.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("id=101 caption=\"Notepad Monitor\" text=\"Fatal Error (7)\""), std::string::npos);
    EXPECT_NE(lines[1].find("id=200 caption=\"Settings\""), std::string::npos);
    EXPECT_NE(lines[1].find(" answer=78 by=default"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace w95
