#include "user32/ui/terminal_backend.h"

#include <cctype>

#include "user32/ui/dialog_run.h"
#include "user32/ui/ui_journal.h"
#include "user32/ui/ui_text.h"

namespace w95::ui {

static const char kAnswerer[] = "terminal";

static std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// The letter that chooses a button: its mnemonic, or else its first letter.
static char ChoosingLetter(const std::string& label) {
    size_t mark = label.find('&');
    char letter = mark != std::string::npos && mark + 1 < label.size() ? label[mark + 1] : label.empty() ? 0 : label[0];
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

static int ButtonByLetter(const MessageBoxRequest& request, const std::string& answer) {
    if (answer.size() != 1) return -1;
    int found = -1;
    for (size_t i = 0; i < request.buttons.size(); ++i) {
        if (ChoosingLetter(request.buttons[i].label) != std::toupper(static_cast<unsigned char>(answer[0]))) continue;
        if (found >= 0) return -1;  // two buttons share the letter: ask again
        found = static_cast<int>(i);
    }
    return found;
}

int TerminalBackend::ShowMessageBox(const MessageBoxRequest& request) {
    if (!m_console.Interactive()) return m_otherwise.ShowMessageBox(request);
    std::string buttons;
    for (size_t i = 0; i < request.buttons.size(); ++i) {
        std::string label = WithoutMnemonic(request.buttons[i].label);
        buttons += i == request.defaultButton ? "  <" + label + ">" : "  " + label;
    }
    m_console.Write("\n[" + request.caption + "]" + (request.icon.empty() ? "" : " (" + request.icon + ")") + "\n" +
                    request.text + "\n" + buttons + "\n");
    size_t answer = request.defaultButton;
    for (std::string line;;) {
        m_console.Write("Answer (Enter for " + WithoutMnemonic(request.buttons[answer].label) + "): ");
        if (!m_console.ReadLine(line) || Trimmed(line).empty()) break;
        int chosen = FindButton(request, Trimmed(line));
        if (chosen < 0) chosen = ButtonByLetter(request, Trimmed(line));
        if (chosen >= 0) {
            answer = static_cast<size_t>(chosen);
            break;
        }
        m_console.Write("No button " + Quote(Trimmed(line)) + ".\n");
    }
    JournalMessageBox(request, answer, kAnswerer);
    return request.buttons[answer].id;
}

static const char* KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton: return "button";
    case ControlKind::CheckBox: return "check";
    case ControlKind::RadioButton: return "radio";
    case ControlKind::GroupBox: return "group";
    case ControlKind::Text: return "text";
    case ControlKind::Edit: return "edit";
    case ControlKind::ListBox: return "list";
    case ControlKind::Other: break;
    }
    return "control";
}

void TerminalBackend::ShowControls(const DialogDriver& dialog) {
    std::string shown = "\nDialog " + std::to_string(dialog.TemplateId()) + " " + Quote(dialog.Caption()) + "\n";
    for (const DialogControl& control : dialog.VisibleControls()) {
        std::string state;
        if (control.kind == ControlKind::CheckBox || control.kind == ControlKind::RadioButton)
            state = control.checked ? "[x] " : "[ ] ";
        if (control.kind == ControlKind::PushButton && control.id == dialog.DefaultButtonId()) state = "(default) ";
        shown += "  " + std::to_string(control.id) + "\t" + KindName(control.kind) + "\t" + state +
                 Quote(control.text) + (control.enabled ? "" : " (disabled)") + "\n";
    }
    m_console.Write(shown +
                    "Type: press BUTTON | set ID TEXT | check ID | uncheck ID | select ID ITEM;"
                    " an empty line presses the default button.\n");
}

void TerminalBackend::RunModalDialog(DialogDriver& dialog) {
    if (!m_console.Interactive()) return m_otherwise.RunModalDialog(dialog);
    DialogRun run(dialog);
    ShowControls(dialog);
    for (std::string line; !dialog.Ended();) {
        m_console.Write("dialog> ");
        if (!m_console.ReadLine(line)) break;
        ScriptAction action{ActionKind::Press, std::to_string(dialog.DefaultButtonId()), ""};
        std::string problem;
        if (!Trimmed(line).empty() && !ParseAction(line, action, problem)) {
            m_console.Write(problem + "\n");
            continue;
        }
        if (!run.Apply(action, kAnswerer, problem))
            m_console.Write(problem + "\n");
        else if (!dialog.Ended())
            ShowControls(dialog);
    }
    run.Finish();
    run.Journal();
}

void TerminalBackend::NoteModelessDialog(const DialogDriver& dialog) {
    if (m_console.Interactive()) {
        DialogView view = DescribeDialog(dialog);
        m_console.Write("\n[" + view.caption + "]\n" + view.text + "\n");
    }
    m_otherwise.NoteModelessDialog(dialog);
}

}  // namespace w95::ui
