/*
 * Supplies the dialog tests with resources, a dialog procedure and the fixture's functions. The
 * templates are static tables gathered into one resource table, from which dialogs can be made by
 * id. SettingsProc works on a SettingsData that the test owns, while the fixture's hidden host
 * dialog uses RecordingProc, which appends each WM_COMMAND to a list shared by the whole program.
 * SetUp empties that list, MakeControl creates children of the host, and TakeNotifications hands
 * over what they have sent and starts afresh.
 */
#include "test_dialogs.h"

#include <iterator>

namespace w95 {

// Each row gives text, id, class, style and then position and size. The order of the rows is the
// order in which the controls are created.
static const W95_DLGITEM kFatalErrorItems[] = {
    {"OK", IDOK, "Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 67, 48, 50, 14},
    {"Fatal Error - Reinstall Notepad", 1000, "Static", WS_VISIBLE | SS_CENTER, 7, 12, 172, 17},
};
// The item count comes from std::size, so a row added to the items is counted without a change
// here.
static const W95_DLGTEMPLATE kFatalError = {0,
                                            0,
                                            186,
                                            73,
                                            DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                            "Notepad Monitor",
                                            8,
                                            "MS Sans Serif",
                                            kFatalErrorItems,
                                            std::size(kFatalErrorItems)};

// The order of the rows matters to the keyboard and to the radio buttons. WS_GROUP on kSmall opens
// the group and WS_GROUP on kApply closes it, so kSmall and kLarge alone exclude each other.
// Moving a row or dropping one of these flags changes which controls belong together.
static const W95_DLGITEM kSettingsItems[] = {
    {"&Name:", kNameLabel, "Static", WS_VISIBLE, 7, 9, 30, 8},
    {"", kNameEdit, "Edit", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 7, 100, 12},
    {"&Remember", kRemember, "Button", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 24, 60, 10},
    {"&Small", kSmall, "Button", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 7, 38, 40, 10},
    {"&Large", kLarge, "Button", WS_VISIBLE | BS_AUTORADIOBUTTON, 50, 38, 40, 10},
    {"&Apply", kApply, "Button", WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_DISABLED, 7, 90, 50, 14},
    {"&Help", kHelp, "Button", WS_VISIBLE, 60, 90, 50, 14},
    {"", kFolders, "ListBox", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_SORT | LBS_NOTIFY, 7, 52, 133, 34},
    {"OK", IDOK, "Button", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 113, 90, 50, 14},
    {"Cancel", IDCANCEL, "Button", WS_VISIBLE | WS_TABSTOP, 166, 90, 50, 14},
};
static const W95_DLGTEMPLATE kSettings = {10,
                                          20,
                                          223,
                                          111,
                                          DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                          "Settings",
                                          8,
                                          "MS Sans Serif",
                                          kSettingsItems,
                                          std::size(kSettingsItems)};

// The smallest case: a null item pointer goes with a count of 0.
static const W95_DLGTEMPLATE kEmpty = {0, 0, 33, 30, WS_POPUP | WS_CAPTION, "", 8, "MS Sans Serif", nullptr, 0};

// The string row gives the table an entry that is no dialog. The row of zeros closes the table, so
// new rows belong above it.
static const W95_RESOURCE kResources[] = {
    {RT_DIALOG, kFatalErrorDialog, &kFatalError, sizeof kFatalError},
    {RT_DIALOG, kSettingsDialog, &kSettings, sizeof kSettings},
    {RT_DIALOG, kEmptyDialog, &kEmpty, sizeof kEmpty},
    {RT_STRING, 1, "Not a dialog", 0},
    {0, 0, nullptr, 0},
};

}  // namespace w95

// Stands outside the namespace, which is closed before it and opened again after it; hence the
// qualified name of the table.
W95_DEFINE_RESOURCE_TABLE(w95::kResources)

namespace w95 {

// The SettingsData pointer travels in DWLP_USER from WM_INITDIALOG to the later messages.
// WM_COMMAND uses it without a check, so the dialog has to be created with a SettingsData that
// outlives it.
INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* data = reinterpret_cast<SettingsData*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        data = reinterpret_cast<SettingsData*>(lParam);
        // Stored before the controls are filled, because an edit control can send WM_COMMAND while
        // its text is being set, and that case reads the pointer back.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SetDlgItemTextA(dialog, kNameEdit, data->name);
        CheckDlgButton(dialog, kRemember, data->remember ? BST_CHECKED : BST_UNCHECKED);
        // Added out of order and in mixed case; the list has LBS_SORT, so it shows accessories,
        // Games, Startup.
        for (const char* folder : {"Startup", "accessories", "Games"})
            SendDlgItemMessageA(dialog, kFolders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kFolders && HIWORD(wParam) == LBN_SELCHANGE) ++data->selectionChanges;
        if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && data->endOnOk) {
            // Only OK copies the controls back, and it does so before the dialog ends. Cancel
            // leaves name and remember as the caller gave them.
            if (LOWORD(wParam) == IDOK) {
                // The size limits the copy to 31 characters and the terminating null.
                GetDlgItemTextA(dialog, kNameEdit, data->name, sizeof data->name);
                data->remember = IsDlgButtonChecked(dialog, kRemember) == BST_CHECKED;
            }
            EndDialog(dialog, LOWORD(wParam));
        }
        return TRUE;
    default: return FALSE;
    }
}

// A dialog procedure is a plain function without access to the fixture, so the record is kept
// here.
static std::vector<Notification> g_notifications;

static INT_PTR CALLBACK RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return FALSE;
    // Both halves are kept as unsigned 16-bit numbers, so a negative notification code such as -2
    // is recorded as 65534.
    g_notifications.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
}

// The machine comes first because the UI session is given its root. Clearing the record last keeps
// notifications of an earlier test out of this one.
void DialogTest::SetUp() {
    TestMachine::SetUp();
    m_ui = std::make_unique<UiSession>(Root());
    g_notifications.clear();
}

// Undoes SetUp in reverse. Destroying the host takes its child controls along, and the queue is
// emptied while the UI session and the machine still exist.
void DialogTest::TearDown() {
    if (m_host) DestroyWindow(m_host);
    PumpMessages();
    m_ui.reset();
    TestMachine::TearDown();
}

HWND DialogTest::HostDialog() {
    static const W95_DLGTEMPLATE kHost = {0, 0, 200, 100, WS_POPUP, "Host", 8, "MS Sans Serif", nullptr, 0};
    // Made at the first call and reused, so all controls of a test share one parent. The template
    // lacks WS_VISIBLE, which keeps the host hidden.
    if (!m_host) m_host = CreateDialogIndirectParamA(Instance(), &kHost, nullptr, RecordingProc, 0);
    return m_host;
}

HWND DialogTest::MakeControl(const char* className, DWORD style, int id, const char* text) {
    // For a child window the menu argument carries the control id. The height of 65 is room for
    // five list rows of 13.
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 65, HostDialog(),
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), Instance(), nullptr);
}

std::vector<Notification> DialogTest::TakeNotifications() {
    return std::exchange(g_notifications, {});
}

// Messages are dispatched without TranslateMessage, so a key message in the queue produces no
// WM_CHAR here.
void DialogTest::PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace w95
