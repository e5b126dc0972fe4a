/*
 * Runs the terminal backend against a console fed from a queue, and checks what it prints, what it
 * answers and what reaches the journal. The fixture joins that console to a real headless backend,
 * which takes over when nobody is at the terminal or when the typed lines run out in a dialog.
 * Answers are checked by return value or by the actions the fake dialog recorded, and the
 * journal's by= field tells which path gave them.
 */
#include "user32/ui/terminal_backend.h"

#include <deque>

#include <gtest/gtest.h>

#include "fake_dialog.h"
#include "testing/test_machine.h"
#include "testing/ui_session.h"
#include "user32/ui/headless_backend.h"

using namespace w95;
using namespace w95::ui;

namespace {

// A person at a terminal who types the given lines, then ends the input.
class TypedConsole : public Console {
public:
    bool interactive = true;
    std::deque<std::string> typed;
    std::string shown;

    bool Interactive() const override { return interactive; }
    void Write(const std::string& text) override { shown += text; }
    // False stands for the end of input and leaves line as it was; an empty string in the queue is
    // a person pressing Enter.
    bool ReadLine(std::string& line) override {
        if (typed.empty()) return false;
        line = typed.front();
        typed.pop_front();
        return true;
    }
};

class TerminalBackendTest : public TestMachine {
protected:
    // The session is built on Root(), so the machine is set up first; TearDown goes the other way
    // round.
    void SetUp() override {
        TestMachine::SetUp();
        m_ui = std::make_unique<UiSession>(Root());
    }
    void TearDown() override {
        m_ui.reset();
        TestMachine::TearDown();
    }

    // Retry, at index 1, is the default, so an answer taken by default cannot be mistaken for the
    // first button.
    static MessageBoxRequest RetryQuestion() {
        return {"Notepad",
                "The file is in use.",
                "warning",
                {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}},
                1};
    }

    TypedConsole m_console;
    HeadlessBackend m_headless;
    // Constructed from the two members above, which must stay declared before it so that they are
    // built first and destroyed last.
    TerminalBackend m_backend{m_console, m_headless};
    std::unique_ptr<UiSession> m_ui;
};

TEST_F(TerminalBackendTest, AMessageBoxIsShownAndAnsweredAtThePrompt) {
    struct Case {
        std::deque<std::string> typed;
        int answer;
    };
    const Case cases[] = {
        {{"ignore"}, IDIGNORE},      // a label
        {{"a"}, IDABORT},            // a mnemonic letter
        {{"  "}, IDRETRY},           // Enter: the default button
        {{}, IDRETRY},               // end of input: the default button
        {{"later", "5"}, IDIGNORE},  // an unknown answer asks again; ids are answers too
    };
    for (const Case& c : cases) {
        m_console.typed = c.typed;
        m_console.shown.clear();
        EXPECT_EQ(m_backend.ShowMessageBox(RetryQuestion()), c.answer);
        EXPECT_NE(m_console.shown.find("[Notepad] (warning)\nThe file is in use.\n  Abort  <Retry>  Ignore\n"),
                  std::string::npos)
            << m_console.shown;
        EXPECT_NE(m_ui->LastJournalLine().find(" by=terminal"), std::string::npos);
    }
    // The output is cleared at the start of each round, so it still holds the last case, where
    // "later" was refused before "5", the id of Ignore, was accepted.
    EXPECT_NE(m_console.shown.find("No button \"later\"."), std::string::npos);
}

TEST_F(TerminalBackendTest, WithoutAPersonAtTheTerminalItBehavesAsHeadless) {
    m_console.interactive = false;
    m_ui->UseScript("on messagebox\n  press Abort\non dialog\n  press Cancel\n");
    EXPECT_EQ(m_backend.ShowMessageBox(RetryQuestion()), IDABORT);
    FakeDialog dialog;
    m_backend.RunModalDialog(dialog);
    EXPECT_EQ(dialog.result, IDCANCEL);
    EXPECT_TRUE(m_console.shown.empty());
    std::vector<std::string> lines = m_ui->JournalLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" by=rule:1"), std::string::npos);
    EXPECT_NE(lines[1].find(" by=rule:3"), std::string::npos);
}

TEST_F(TerminalBackendTest, ADialogTakesTypedActionsUntilItEnds) {
    // Apply is disabled and "presss" is no action, so both get a message and leave no entry in
    // done; the empty line is Enter and presses the default button, id 1.
    m_console.typed = {"set 1001 \"My backup\"", "press Apply", "presss OK", "check 1002", ""};
    FakeDialog dialog;
    m_backend.RunModalDialog(dialog);
    EXPECT_EQ(dialog.done, (std::vector<std::string>{"set 1001 My backup", "check 1002", "press 1"}));
    EXPECT_NE(m_console.shown.find("Dialog 101 \"Settings\"\n"), std::string::npos);
    EXPECT_NE(m_console.shown.find("  1003\tbutton\t\"&Apply\" (disabled)\n"), std::string::npos);
    EXPECT_NE(m_console.shown.find("  1002\tcheck\t[x] \"&Remember\"\n"), std::string::npos);
    EXPECT_NE(m_console.shown.find("no button \"Apply\" to press\n"), std::string::npos);
    EXPECT_NE(m_console.shown.find("unknown action \"presss\"\n"), std::string::npos);
    EXPECT_NE(m_ui->LastJournalLine().find(" pressed=\"OK\" answer=1 by=terminal"), std::string::npos)
        << m_ui->LastJournalLine();
}

TEST_F(TerminalBackendTest, ADialogLeftAtTheEndOfInputEndsAsHeadless) {
    FakeDialog dialog;
    // Pressing 1 does not end this dialog, so after the default button headless goes on to Cancel,
    // id 2, which does.
    dialog.endingIds = {IDCANCEL};
    m_backend.RunModalDialog(dialog);
    EXPECT_EQ(dialog.done, (std::vector<std::string>{"press 1", "press 2"}));
    EXPECT_NE(m_ui->LastJournalLine().find(" by=cancel"), std::string::npos) << m_ui->LastJournalLine();
}

TEST_F(TerminalBackendTest, AWindowIsShownWithItsControlsAndJournaledWithoutAsking) {
    m_console.typed = {"press OK"};
    m_ui->UseScript("on window\n  press OK\n");  // a person is there: the script is not used
    FakeDialog window;
    window.className = "SearchFrame";
    window.caption = "Web Search";
    ControlView tabs = FakeControl(300, ControlRole::List, "");
    tabs.items = {{"General", false}, {"Advanced", true}};
    window.controls.push_back(tabs);
    // Index 2 is the check box 1002; the list was appended at the end and so does not shift it.
    window.controls[2].check = CheckMark::Indeterminate;
    m_backend.WindowShown(window);
    EXPECT_TRUE(window.done.empty());
    EXPECT_EQ(m_console.typed.size(), 1u) << "nothing is asked";
    EXPECT_NE(m_console.shown.find("Window \"SearchFrame\" \"Web Search\"\n"), std::string::npos) << m_console.shown;
    EXPECT_NE(m_console.shown.find("  1002\tcheck\t[-] \"&Remember\"\n"), std::string::npos) << m_console.shown;
    EXPECT_NE(m_console.shown.find("  300\tlist\t\"\" items: \"General\", [x] \"Advanced\"\n"), std::string::npos)
        << m_console.shown;
    // Comparing the whole list also proves that no second line, such as one for a rule, was
    // written.
    EXPECT_EQ(m_ui->JournalLines(),
              (std::vector<std::string>{"Window program=\"ui_tests\" class=\"SearchFrame\" caption=\"Web Search\" "
                                        "text=\"Name:\" buttons=\"OK\",\"Cancel\",\"Apply\""}));
}

}  // namespace
