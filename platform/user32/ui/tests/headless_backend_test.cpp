/*
 * Drives the headless backend with message box requests and fake dialogs, and checks both what was
 * done to them and what the journal says. Each fixture test gets its own UiSession, through which
 * it sets a script and reads the journal lines back; a test that sets none sees the default
 * answers. Expected lines are largely spelled out in full, so a change of the journal's wording or
 * field order shows up here. The last test does without the fixture, to see where the journal goes
 * then.
 */
#include "user32/ui/headless_backend.h"

#include <gtest/gtest.h>

#include "fake_dialog.h"
#include "testing/test_machine.h"
#include "testing/ui_session.h"

using namespace w95;
using namespace w95::ui;

namespace {

class HeadlessBackendTest : public TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        // The session needs the machine's root, so the base class has to be set up first; TearDown
        // goes the other way round.
        m_ui = std::make_unique<UiSession>(Root());
    }
    void TearDown() override {
        m_ui.reset();
        TestMachine::TearDown();
    }

    // The labels carry mnemonics, which the journal leaves out, and default 0 is Yes. An answer of
    // No therefore has to come from a rule.
    static MessageBoxRequest ShutdownQuestion() {
        return {
            "Scheduler Monitor", "Do you REALLY want to ShutDown ?", "question", {{IDYES, "&Yes"}, {IDNO, "&No"}}, 0};
    }

    HeadlessBackend m_backend;
    std::unique_ptr<UiSession> m_ui;
};

TEST_F(HeadlessBackendTest, AMessageBoxIsAnsweredByTheFirstMatchingRule) {
    m_ui->UseScript(
        "on messagebox caption=\"Other\"\n  press Yes\n"
        "on messagebox caption=\"Scheduler*\" text=\"*ShutDown ?\"\n  press no\n");
    EXPECT_EQ(m_backend.ShowMessageBox(ShutdownQuestion()), IDNO);
    EXPECT_EQ(
        m_ui->JournalLines(),
        (std::vector<std::string>{
            "MessageBox program=\"ui_tests\" caption=\"Scheduler Monitor\" text=\"Do you REALLY want to ShutDown ?\" "
            "icon=question buttons=\"Yes\",\"No\" default=\"Yes\" answer=\"No\" by=rule:3"}));
}

TEST_F(HeadlessBackendTest, AMessageBoxWithoutARuleTakesItsDefaultButton) {
    // The default is index 1, which shows that the request's choice counts and not simply the
    // first button. The line break in the text has to come out escaped, since a journal entry is
    // one line.
    MessageBoxRequest request = {
        "Notepad - Confirm", "Delete the snapshot?\nIt cannot be undone.", "", {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, 1};
    EXPECT_EQ(m_backend.ShowMessageBox(request), IDCANCEL);
    EXPECT_EQ(m_ui->JournalLines(),
              (std::vector<std::string>{
                  "MessageBox program=\"ui_tests\" caption=\"Notepad - Confirm\" "
                  "text=\"Delete the snapshot?\\nIt cannot be undone.\" icon=none buttons=\"OK\",\"Cancel\" "
                  "default=\"Cancel\" answer=\"Cancel\" by=default"}));
}

TEST_F(HeadlessBackendTest, ARuleNamingAMissingButtonIsReportedAndTheDefaultAnswers) {
    m_ui->UseScript("on any\n  press Retry\n  bogus\n");
    EXPECT_EQ(m_backend.ShowMessageBox(ShutdownQuestion()), IDYES);
    std::vector<std::string> lines = m_ui->JournalLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ScriptProblem program=\"ui_tests\" script=\"" + m_ui->ScriptPath() +
                            "\" line=3 problem=\"unknown action \\\"bogus\\\"\"");
    EXPECT_EQ(lines[1], "ActionProblem program=\"ui_tests\" by=rule:1 problem=\"no button \\\"Retry\\\" to press\"");
    EXPECT_NE(lines[2].find(" answer=\"Yes\" by=default"), std::string::npos) << lines[2];
}

TEST_F(HeadlessBackendTest, AScriptedDialogSetsTextChecksAndPressesOk) {
    m_ui->UseScript(
        "on dialog id=101 caption=Settings\n"
        "  set 1001 \"Backup\"\n"
        "  check 1002\n"
        "  press OK\n"
        "  press Cancel\n");  // never reached: the dialog has ended
    FakeDialog dialog;
    m_backend.RunModalDialog(dialog);
    // The label OK has been resolved to its id, 1, by the time the press is recorded.
    EXPECT_EQ(dialog.done, (std::vector<std::string>{"set 1001 Backup", "check 1002", "press 1"}));
    EXPECT_EQ(dialog.result, IDOK);
    // The text is only "Name:", without the "Backup" typed by the rule, because the view is taken
    // before any action runs.
    EXPECT_EQ(m_ui->JournalLines(),
              (std::vector<std::string>{
                  "Dialog program=\"ui_tests\" id=101 caption=\"Settings\" text=\"Name:\" "
                  "buttons=\"OK\",\"Cancel\",\"Apply\" default=\"OK\" pressed=\"OK\" answer=1 by=rule:1"}));
}

TEST_F(HeadlessBackendTest, ADialogWithoutARuleGetsEnterThenEscThenIsEndedByForce) {
    struct Case {
        std::set<int> endingIds;
        std::vector<std::string> done;
        const char* ending;
    };
    // Each row takes away one more way out. With both ids the default press ends the dialog; with
    // only IDCANCEL the press of OK is accepted but the dialog stays open, so Esc follows; with
    // none it is forced to end with answer 2 and no pressed label.
    const Case cases[] = {
        {{IDOK, IDCANCEL}, {"press 1"}, "pressed=\"OK\" answer=1 by=default"},
        {{IDCANCEL}, {"press 1", "press 2"}, "pressed=\"Cancel\" answer=2 by=cancel"},
        {{}, {"press 1", "press 2", "forced"}, "pressed=\"\" answer=2 by=forced"},
    };
    for (const Case& c : cases) {
        FakeDialog dialog;
        dialog.endingIds = c.endingIds;
        m_backend.RunModalDialog(dialog);
        EXPECT_EQ(dialog.done, c.done);
        std::string line = m_ui->LastJournalLine();
        // Compares only the end of the line, where the fields that differ between the rows stand.
        EXPECT_EQ(line.substr(line.size() - std::string(c.ending).size()), c.ending) << line;
    }
}

TEST_F(HeadlessBackendTest, ADisabledButtonCannotBePressed) {
    // Apply is found by its label but is disabled. 4711 is taken as an id, and the fake refuses it
    // as unknown.
    m_ui->UseScript("on dialog\n  press Apply\n  press 4711\n");
    FakeDialog dialog;
    m_backend.RunModalDialog(dialog);
    // Neither refused press is recorded; the single entry is the default button pressed at the
    // end, when the rule has run out of actions.
    EXPECT_EQ(dialog.done, (std::vector<std::string>{"press 1"}));
    std::vector<std::string> lines = m_ui->JournalLines();
    // Two action problems, then the line of the dialog itself.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ActionProblem program=\"ui_tests\" by=rule:1 problem=\"no button \\\"Apply\\\" to press\"");
    EXPECT_EQ(lines[1], "ActionProblem program=\"ui_tests\" by=rule:1 problem=\"no button \\\"4711\\\" to press\"");
}

TEST_F(HeadlessBackendTest, AModelessDialogIsNotedWithWhatItShows) {
    FakeDialog dialog;
    dialog.templateId = 0;
    dialog.caption = "Notepad";
    // A single text control and no push button, so the list of buttons in the journal is empty.
    dialog.controls = {FakeControl(17, ControlRole::Text, "Restarting Windows...")};
    m_backend.NoteModelessDialog(dialog);
    // A modeless dialog is only noted: no button is pressed, not even the default one.
    EXPECT_TRUE(dialog.done.empty());
    EXPECT_EQ(m_ui->JournalLines(),
              (std::vector<std::string>{"ModelessDialog program=\"ui_tests\" id=0 caption=\"Notepad\" "
                                        "text=\"Restarting Windows...\" buttons="}));
}

// A plain window: its controls as any class may describe them, a list among them.
static FakeDialog SearchWindow() {
    FakeDialog window;
    window.className = "SearchFrame";
    window.caption = "Web Search";
    // A list counts neither as text nor as a button, so it can be driven by select but does not
    // appear in the window's journal line.
    ControlView tabs = FakeControl(300, ControlRole::List, "");
    tabs.items = {{"General", true}, {"Advanced", false}};
    window.controls.push_back(tabs);
    return window;
}

TEST_F(HeadlessBackendTest, AShownWindowIsJournaledAndDrivenByTheRuleForIt) {
    struct Case {
        const char* script;
        std::vector<std::string> done;
        std::vector<std::string> problems;
    };
    // In the first case the refused press of Apply is reported and the actions after it still run.
    // The press of OK ends the window, so Cancel is neither carried out nor reported as a problem.
    const Case cases[] = {
        {"on window class=SearchFrame\n  select 300 Advanced\n  press Apply\n  set 1001 \"x\"\n  press OK\n"
         "  press Cancel\n",
         {"select 300 Advanced", "set 1001 x", "press 1"},
         {"no button \\\"Apply\\\" to press"}},                   // disabled; after OK the window is gone
        {"on dialog\n  press OK\non any\n  press OK\n", {}, {}},  // no rule for windows: nothing is pressed
    };
    for (const Case& c : cases) {
        m_ui->UseScript(c.script);
        // The cases share one journal, so each looks only at the lines added after this count.
        size_t before = m_ui->JournalLines().size();
        FakeDialog window = SearchWindow();
        m_backend.WindowShown(window);
        EXPECT_EQ(window.done, c.done) << c.script;
        std::vector<std::string> lines = m_ui->JournalLines();
        // One line for the window and one for each problem: two more in the first case, one in the
        // second.
        ASSERT_EQ(lines.size(), before + 1 + c.problems.size()) << c.script;
        EXPECT_EQ(lines[before],
                  "Window program=\"ui_tests\" class=\"SearchFrame\" caption=\"Web Search\" text=\"Name:\" "
                  "buttons=\"OK\",\"Cancel\",\"Apply\"");
        for (size_t i = 0; i < c.problems.size(); ++i)
            EXPECT_NE(lines[before + 1 + i].find(c.problems[i]), std::string::npos) << lines[before + 1 + i];
    }
}

TEST(HeadlessJournalTest, OutsideAnyMachineTheJournalGoesToStandardError) {
    // Removes the variables for the whole process, not just for this test, so that neither a
    // machine nor a script from outside has a say.
    unsetenv("W95_MACHINE");
    unsetenv("W95_UI_SCRIPT");
    HeadlessBackend backend;
    // Started right before the call, so the captured text has to be the one journal line and its
    // newline, with nothing around it.
    testing::internal::CaptureStderr();
    int answer = backend.ShowMessageBox({"Caption", "Text", "error", {{IDOK, "OK"}}, 0});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MessageBox program=\"ui_tests\" caption=\"Caption\" text=\"Text\" icon=error buttons=\"OK\" "
              "default=\"OK\" answer=\"OK\" by=default\n");
    EXPECT_EQ(answer, IDOK);
}

}  // namespace
