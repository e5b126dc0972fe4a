// MessageBoxA through the UI backends: what the journal shows and what answers.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "test_dialogs.h"

namespace w95 {
namespace {

class MessageBoxTest : public DialogTest {};

TEST_F(MessageBoxTest, EachStyleShowsItsButtonsAndAnswersItsDefault) {
    // `shown` is the part of the journal line that differs between the cases, from the icon to the
    // answer. The loop adds the common beginning and the closing " by=default".
    struct Case {
        UINT type;
        int answer;
        const char* shown;
    };
    // Together the cases go through the six button sets and the icons. No script is in use, so
    // each box answers with its default button, and MB_DEFBUTTON2 and MB_DEFBUTTON3 show up
    // directly in the returned id.
    const Case cases[] = {
        {MB_OK, IDOK, "icon=none buttons=\"OK\" default=\"OK\" answer=\"OK\""},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL,
         "icon=none buttons=\"OK\",\"Cancel\" default=\"Cancel\" answer=\"Cancel\""},
        {MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_DEFBUTTON3, IDIGNORE,
         "icon=error buttons=\"Abort\",\"Retry\",\"Ignore\" default=\"Ignore\" answer=\"Ignore\""},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES,
         "icon=question buttons=\"Yes\",\"No\",\"Cancel\" default=\"Yes\" answer=\"Yes\""},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON3, IDYES,  // no third button: the first
         "icon=warning buttons=\"Yes\",\"No\" default=\"Yes\" answer=\"Yes\""},
        {MB_RETRYCANCEL | MB_ICONASTERISK | MB_TOPMOST, IDRETRY,
         "icon=information buttons=\"Retry\",\"Cancel\" default=\"Retry\" answer=\"Retry\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", c.type), c.answer);
        EXPECT_EQ(Ui().LastJournalLine(),
                  std::string("MessageBox program=\"dialogs_tests\" caption=\"Caption\" text=\"Text\" ") + c.shown +
                      " by=default");
    }
}

// The rule names a caption and a text ending in `*`, which stands for the rest of the text. The
// second box has the same caption but another text, so the rule must pass it by and the default
// answers.
TEST_F(MessageBoxTest, ARuleAnswersTheBoxItMatches) {
    Ui().UseScript("on messagebox caption=\"Scheduler Monitor\" text=\"Do you REALLY*\"\n  press No\n");
    EXPECT_EQ(MessageBoxA(nullptr, "Do you REALLY want to ShutDown ?", "Scheduler Monitor", MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Something else", "Scheduler Monitor", MB_YESNO), IDYES);
    std::vector<std::string> lines = Ui().JournalLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "MessageBox program=\"dialogs_tests\" caption=\"Scheduler Monitor\" "
              "text=\"Do you REALLY want to ShutDown ?\" icon=question buttons=\"Yes\",\"No\" "
              "default=\"Yes\" answer=\"No\" by=rule:1");
    EXPECT_NE(lines[1].find(" answer=\"Yes\" by=default"), std::string::npos);
}

// The journal writes the line break as a backslash and an "n". One box thus remains one line,
// which the comparison with a single-element list relies on.
TEST_F(MessageBoxTest, ALineBreakOfTheTextStaysInItsLine) {
    MessageBoxA(nullptr, "Unable to load the Scheduler Monitor.\nCall Scheduler support.", "Scheduler - Error",
                MB_OK | MB_ICONHAND);
    EXPECT_EQ(
        Ui().JournalLines(),
        (std::vector<std::string>{"MessageBox program=\"dialogs_tests\" caption=\"Scheduler - Error\" "
                                  "text=\"Unable to load the Scheduler Monitor.\\nCall Scheduler support.\" icon=error "
                                  "buttons=\"OK\" default=\"OK\" answer=\"OK\" by=default"}));
}

TEST_F(MessageBoxTest, MissingTextsAndBadArgumentsAreHandled) {
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
    // A null caption becomes "Error" and a null text an empty one; the box is still shown and
    // answered.
    EXPECT_NE(Ui().LastJournalLine().find("caption=\"Error\" text=\"\""), std::string::npos);
    // The low four bits choose the button set, and 15 is none of them. The call answers 0, which
    // is no button's id, and the reason is in GetLastError.
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", 0x0000000F), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
    EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x7654321), "x", "y", MB_OK), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The two refused calls must leave nothing in the journal, so only the box with the missing
    // texts is there.
    EXPECT_EQ(Ui().JournalLines().size(), 1u);
}

// In a child process whose standard input is `input`, with W95_UI=terminal; what the
// terminal shows is dropped.
static int AskOnTerminal(int input) {
    // Replaces the standard input of the whole process, and the lines below change its error
    // output and environment too. Callers therefore run this inside RunChild, never in the test
    // process itself.
    dup2(input, STDIN_FILENO);
    int shown = open("/dev/null", O_WRONLY);
    dup2(shown, STDERR_FILENO);
    setenv("W95_UI", "terminal", 1);
    return MessageBoxA(nullptr, "Do you REALLY want to ShutDown ?", "Scheduler Monitor", MB_YESNO);
}

TEST_F(MessageBoxTest, OnATerminalAPersonAnswersAtThePrompt) {
    int terminal, person;
    // The pair gives a real terminal without a person: `terminal` is the side the child reads,
    // `person` the side where the typing is done.
    ASSERT_EQ(openpty(&person, &terminal, nullptr, nullptr, nullptr), 0);
    // Typed before the child starts. The terminal holds the line until it is read, so no second
    // thread is needed, and the line break is what hands the "n" to the reader.
    ASSERT_EQ(write(person, "n\n", 2), 2);
    EXPECT_EQ(RunChild([&] { return AskOnTerminal(terminal); }), IDNO);
    // Both ends stay open until the child has finished, since closing the typing side earlier
    // would hang up its terminal.
    close(person);
    close(terminal);
    // The child wrote this line and the test process reads it, so the journal must reach beyond
    // the memory of one process.
    EXPECT_NE(Ui().LastJournalLine().find(" answer=\"No\" by=terminal"), std::string::npos);
}

TEST_F(MessageBoxTest, OnATerminalWithoutAPersonTheBoxIsAnsweredAsHeadless) {
    // A rule without conditions matches any message box. It answers No where the default would be
    // Yes, so the result shows that the script was consulted.
    Ui().UseScript("on messagebox\n  press No\n");
    // The null device is no terminal and ends at once when read, so nobody can answer there even
    // though the child asks for the terminal UI.
    int nothing = open("/dev/null", O_RDONLY);
    EXPECT_EQ(RunChild([&] { return AskOnTerminal(nothing); }), IDNO);
    close(nothing);
    EXPECT_NE(Ui().LastJournalLine().find(" answer=\"No\" by=rule:1"), std::string::npos);
}

}  // namespace
}  // namespace w95
