// A control class that USER32 has never heard of, describing itself as a later DLL's
// classes will: the backends list it and scripts drive it, in a dialog and in a plain
// top-level window, without learning its name.
#include "test_dialogs.h"

#include "user32/dialogs/window_controls.h"

namespace w95 {
namespace {

// Builds a window class with its own description object and checks that listing and scripting
// reach its controls through that description, in a top-level frame and in a dialog. A row's state
// hangs off its window; View reads it into a ControlView, Select changes it and tells the parent
// with WM_COMMAND. The frame and dialog procedures append the commands they receive to g_commands,
// so the tests can compare the order of a rule's actions with the journal lines. Showing a frame
// is what starts the journaling and the rule, so a test installs its script first.
constexpr WORD kTabChanged = 0x300;  // the tab row's notification to its parent

// A row of tabs, one of them current.
struct TabRowState {
    std::vector<std::string> tabs = {"General", "Advanced"};
    size_t current = 0;
};

// The pointer is set in WM_CREATE and dangles after WM_NCDESTROY; View and Select dereference it
// unchecked, so they must be called between the two.
TabRowState* TabRowOf(HWND row) {
    return reinterpret_cast<TabRowState*>(GetWindowLongPtrA(row, GWLP_USERDATA));
}

LRESULT CALLBACK TabRowProc(HWND row, UINT message, WPARAM wParam, LPARAM lParam) {
    // Each row owns a separate heap state. WM_NCDESTROY is the last message a window gets, so
    // nothing asks for the state after the delete, and a window that failed before WM_CREATE
    // merely deletes null.
    if (message == WM_CREATE) SetWindowLongPtrA(row, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TabRowState));
    if (message == WM_NCDESTROY) delete TabRowOf(row);
    return DefWindowProcA(row, message, wParam, lParam);
}

class TabRowDescription : public user::ControlDescription {
public:
    // Copies the tabs in order and marks the one whose index equals current, so a fresh row lists
    // General as selected and Advanced as not. The id is not filled in here, although the listing
    // test reads ids from the views it is given.
    ui::ControlView View(HWND row) const override {
        ui::ControlView view;
        view.role = ui::ControlRole::List;
        const TabRowState& state = *TabRowOf(row);
        for (size_t i = 0; i < state.tabs.size(); ++i) view.items.push_back({state.tabs[i], i == state.current});
        view.selectable = true;
        return view;
    }
    // Tabs are matched by their exact text, case included. An unknown tab returns false before
    // anything changes and without a notification; choosing the tab that is already current still
    // notifies the parent.
    bool Select(HWND row, const std::string& tab) const override {
        TabRowState& state = *TabRowOf(row);
        auto found = std::find(state.tabs.begin(), state.tabs.end(), tab);
        if (found == state.tabs.end()) return false;
        state.current = static_cast<size_t>(found - state.tabs.begin());
        // The new index is stored before this call, because SendMessageA runs the parent's
        // procedure at once and that may read the state. For row 300 the parent unpacks 300 from
        // the low word and 0x300 from the high one.
        SendMessageA(GetParent(row), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(row), kTabChanged),
                     reinterpret_cast<LPARAM>(row));
        return true;
    }
};

// One const object can serve all rows since it holds no data of its own; what differs between rows
// is found through the window handle.
const TabRowDescription kTabRow;

std::vector<Notification> g_commands;  // what the frame windows and the dialog were told
bool g_applyShowsAgain = false;        // the frame hides and shows itself on "Apply"

LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the hide and show below, so a command that such a nested show caused would
    // come later in the list.
    if (message == WM_COMMAND) g_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    // 304 is the Apply button. Both ShowWindow calls run inside the button's notification, so the
    // frame is shown again while the rule that pressed Apply still has actions left.
    if (message == WM_COMMAND && LOWORD(wParam) == 304 && g_applyShowsAgain) {
        ShowWindow(frame, SW_HIDE);
        ShowWindow(frame, SW_SHOW);
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

class DescribedControlTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The globals outlive a fixture, so the previous test's commands and flag are cleared
        // here.
        g_commands.clear();
        g_applyShowsAgain = false;
        WNDCLASSEXA row{};
        row.cbSize = sizeof row;
        row.lpfnWndProc = TabRowProc;
        row.hInstance = Instance();
        row.lpszClassName = "TabRow";
        ASSERT_TRUE(user::RegisterDescribedClass(row, kTabRow));
        // The frame and an undescribed page inside it, whose controls are the frame's too.
        for (auto [name, procedure] :
             {std::pair<const char*, WNDPROC>{"TestFrame", FrameProc}, {"TestPage", DefWindowProcA}}) {
            WNDCLASSA plain{};
            plain.lpfnWndProc = procedure;
            plain.hInstance = Instance();
            plain.lpszClassName = name;
            ASSERT_TRUE(RegisterClassA(&plain));
        }
    }
    void TearDown() override {
        // Windows go before their classes, since a class with living windows cannot be
        // unregistered and the next SetUp would then fail to register it. Destroying a frame
        // destroys its children too, which frees the tab row's state.
        for (HWND frame : m_frames) DestroyWindow(frame);
        for (const char* name : {"TabRow", "TestFrame", "TestPage"}) UnregisterClassA(name, Instance());
        DialogTest::TearDown();
    }

    // For a child window the menu argument carries the control id. The default style makes the
    // child visible; passing 0, as for button 305, leaves it hidden.
    HWND Child(const char* className, const char* text, HWND parent, int id, DWORD style = WS_VISIBLE) {
        return CreateWindowExA(0, className, text, WS_CHILD | style, 0, 0, 100, 20, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), Instance(), nullptr);
    }

    // A hidden frame "caption" holding the tab row 300, the page 301 with the label 302
    // and the edit 303, the button 304 "&Apply" and the hidden button 305.
    HWND Frame(const char* caption) {
        HWND frame = CreateWindowExA(0, "TestFrame", caption, WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                                     Instance(), nullptr);
        // Kept for TearDown, so the frame is destroyed even when an assertion leaves the test
        // early.
        m_frames.push_back(frame);
        Child("TabRow", "", frame, 300);
        HWND page = Child("TestPage", "", frame, 301);
        Child("Static", "&Name:", page, 302);
        Child("Edit", "", page, 303, WS_VISIBLE | WS_TABSTOP);
        Child("Button", "&Apply", frame, 304);
        Child("Button", "Hidden", frame, 305, 0);
        return frame;
    }

    std::vector<HWND> m_frames;
};

TEST_F(DescribedControlTest, ItIsListedThroughItsDescription) {
    HWND frame = Frame("Tabs Demo");
    ShowWindow(frame, SW_SHOWNORMAL);
    std::vector<ui::ControlView> controls = user::WindowControls(frame).Visible();
    std::vector<int> ids;
    for (const ui::ControlView& control : controls) ids.push_back(control.id);
    // An ASSERT, because the checks below index up to controls[3]. The page 301 is not listed
    // itself; its children 302 and 303 stand in its place between 300 and 304.
    ASSERT_EQ(ids, (std::vector<int>{300, 302, 303, 304})) << "the page is looked into; hidden controls are not seen";
    const ui::ControlView& row = controls[0];
    EXPECT_EQ(row.role, ui::ControlRole::List);
    ASSERT_EQ(row.items.size(), 2u);
    EXPECT_EQ(row.items[0].text, "General");
    EXPECT_TRUE(row.items[0].selected);
    EXPECT_FALSE(row.items[1].selected);
    EXPECT_TRUE(row.selectable);
    EXPECT_FALSE(row.clickable || row.typable);
    EXPECT_EQ(controls[1].role, ui::ControlRole::Text);
    EXPECT_EQ(controls[3].role, ui::ControlRole::PushButton);
    EXPECT_EQ(Ui().JournalLines().size(), 1u) << "a window without a rule is only journaled";
}

TEST_F(DescribedControlTest, AShownWindowIsJournaledAndItsRuleDrivesItsControls) {
    // Traced through: the first select moves current to 1 and sends {300, 0x300}, the set goes to
    // the edit in the page, the press sends {304, BN_CLICKED}, and the select of Missing leaves a
    // problem line but no command.
    Ui().UseScript(
        "on window class=TestFrame caption=\"Tabs*\"\n"
        "  select 300 Advanced\n"
        "  set 303 \"Backup\"\n"
        "  press Apply\n"
        "  select 300 Missing\n"
        "on any\n"
        "  press Apply\n");
    HWND frame = Frame("Tabs Demo");
    ShowWindow(frame, SW_SHOWNORMAL);
    const std::string frameLine =
        "Window program=\"dialogs_tests\" class=\"TestFrame\" caption=\"Tabs Demo\" text=\"Name:\" buttons=\"Apply\"";
    const std::string missingLine =
        "ActionProblem program=\"dialogs_tests\" by=rule:1 problem=\"no item \\\"Missing\\\" in list 300\"";
    // The window's line comes before the problem its rule met, as the window is journaled ahead of
    // the actions.
    EXPECT_EQ(Ui().JournalLines(), (std::vector<std::string>{frameLine, missingLine}));
    EXPECT_EQ(g_commands, (std::vector<Notification>{{300, kTabChanged}, {304, BN_CLICKED}}));
    EXPECT_EQ(TabRowOf(GetDlgItem(frame, 300))->current, 1u);
    char typed[16] = "";
    // Two lookups are needed because GetDlgItem searches direct children, and the edit belongs to
    // the page.
    GetWindowTextA(GetDlgItem(GetDlgItem(frame, 301), 303), typed, sizeof typed);
    EXPECT_STREQ(typed, "Backup");

    // Shown again, it is seen again; shown while visible, it is not.
    g_commands.clear();
    ShowWindow(frame, SW_HIDE);
    ShowWindow(frame, SW_SHOW);
    ShowWindow(frame, SW_SHOW);
    // Two lines from the first show and two from the second; the third ShowWindow finds the frame
    // visible and adds none.
    EXPECT_EQ(Ui().JournalLines().size(), 4u);
    EXPECT_EQ(g_commands, (std::vector<Notification>{{300, kTabChanged}, {304, BN_CLICKED}}));

    // "on any" is for boxes and dialogs: a window no rule names is only journaled.
    g_commands.clear();
    // This caption does not match Tabs*, which leaves just the "on any" rule, and its press of
    // Apply must not happen.
    ShowWindow(Frame("Notes"), SW_SHOWNORMAL);
    EXPECT_NE(Ui().LastJournalLine().find("class=\"TestFrame\" caption=\"Notes\""), std::string::npos);
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(DescribedControlTest, AWindowShownAgainByItsOwnRuleIsNotDrivenAgain) {
    Ui().UseScript("on window class=TestFrame\n  press Apply\n  select 300 Advanced\n");
    g_applyShowsAgain = true;
    ShowWindow(Frame("Tabs Demo"), SW_SHOWNORMAL);
    // Had the nested show started the rule afresh, a second {304, BN_CLICKED} would stand before
    // the tab change. The journal count below shows that the nested show was not noted either.
    EXPECT_EQ(g_commands, (std::vector<Notification>{{304, BN_CLICKED}, {300, kTabChanged}}))
        << "the rule ran once, to its end";
    EXPECT_EQ(Ui().JournalLines().size(), 1u);
}

INT_PTR CALLBACK TabsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return message == WM_INITDIALOG;
    g_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    // The answer encodes the tab: 10 for General, 11 for Advanced. The 11 expected below thus
    // proves that the selection was made before OK was pressed.
    if (LOWORD(wParam) == IDOK)
        EndDialog(dialog, 10 + static_cast<INT_PTR>(TabRowOf(GetDlgItem(dialog, 300))->current));
    return TRUE;
}

TEST_F(DescribedControlTest, InADialogItIsScriptedLikeTheStandardControls) {
    static const W95_DLGITEM kItems[] = {
        {"", 300, "TabRow", WS_VISIBLE | WS_TABSTOP, 5, 5, 100, 12},
        {"OK", IDOK, "Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 20, 50, 14},
    };
    static const W95_DLGTEMPLATE kTabs = {0, 0, 120, 40, WS_POPUP | WS_CAPTION, "Tabs", 8, "MS Sans Serif", kItems, 2};
    Ui().UseScript("on dialog caption=Tabs\n  select 300 Advanced\n  press OK\n");
    EXPECT_EQ(DialogBoxIndirectParamA(Instance(), &kTabs, nullptr, TabsDialogProc, 0), 11);
    EXPECT_EQ(g_commands, (std::vector<Notification>{{300, kTabChanged}, {IDOK, BN_CLICKED}}));
    EXPECT_EQ(Ui().JournalLines(),
              (std::vector<std::string>{"Dialog program=\"dialogs_tests\" id=0 caption=\"Tabs\" text=\"\" "
                                        "buttons=\"OK\" default=\"OK\" pressed=\"OK\" answer=11 by=rule:1"}));
}

}  // namespace
}  // namespace w95
