// The dialogs of the dialog tests (the test program's own resources) and their fixture:
// a fresh machine with a headless UI, and a dialog procedure that records the
// notifications its controls send.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <win32/win32.h>
#include "testing/test_machine.h"
#include "testing/ui_session.h"

namespace w95 {

// Resource ids of the test program's dialogs.
enum TestDialog : WORD {
    kFatalErrorDialog = 101,  // "Notepad Monitor": text 1000, default "OK"
    kSettingsDialog = 200,    // "Settings", below
    kEmptyDialog = 104,       // no controls at all
};

// Controls of the "Settings" dialog, in the template's order.
enum SettingsControl : int {
    kNameLabel = 1000,  // "&Name:"
    kNameEdit = 1001,   // edit, tab stop
    kRemember = 1002,   // "&Remember", auto check box, tab stop
    kSmall = 1003,      // "&Small", auto radio, group and tab stop
    kLarge = 1004,      // "&Large", auto radio
    kApply = 1005,      // "&Apply", disabled push button, tab stop
    kHelp = 1006,       // "&Help", push button without a tab stop
    kFolders = 1007,    // sorted list box with LBS_NOTIFY, tab stop
};

// What the "Settings" dialog procedure reads and writes (its WM_INITDIALOG parameter).
struct SettingsData {
    char name[32] = "";
    bool remember = false;
    bool endOnOk = true;       // false: IDOK and IDCANCEL are ignored
    int selectionChanges = 0;  // LBN_SELCHANGE from the list
};

INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A notification as the parent saw it: the control id and the code.
using Notification = std::pair<int, int>;

class DialogTest : public TestMachine {
protected:
    void SetUp() override;
    void TearDown() override;

    HINSTANCE Instance() const { return GetModuleHandleA(nullptr); }
    UiSession& Ui() { return *m_ui; }

    // A hidden host dialog that records the WM_COMMAND notifications of its children.
    HWND HostDialog();
    // Makes a control of the host dialog.
    HWND MakeControl(const char* className, DWORD style, int id = 100, const char* text = "");
    // The notifications recorded since the last call.
    std::vector<Notification> TakeNotifications();
    // Removes and dispatches what the thread's queue holds (key state follows).
    static void PumpMessages();

private:
    std::unique_ptr<UiSession> m_ui;
    HWND m_host = nullptr;
};

}  // namespace w95
