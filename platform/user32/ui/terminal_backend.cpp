/*
 * Shows boxes, dialogs and windows to a person on the console and takes typed answers. Each entry
 * point first asks whether the console is interactive, and if not the whole call goes to the other
 * backend. A box or modal dialog is prompted for until it is answered or input ends. A line typed
 * at a dialog becomes a ScriptAction and runs through DialogRun, just as an action of a script
 * does. Windows and modeless dialogs are shown without a prompt.
 */
#include "user32/ui/terminal_backend.h"

#include <cctype>

#include "user32/ui/dialog_run.h"
#include "user32/ui/ui_journal.h"
#include "user32/ui/ui_text.h"

namespace w95::ui {

static const char kAnswerer[] = "terminal";

// Text of nothing but white space comes back empty, which the prompts take as a plain Enter. The
// casts are needed because isspace is undefined for negative char values.
static std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// The letter that chooses a button: its mnemonic, or else its first letter.
static char ChoosingLetter(const std::string& label) {
    // "&Yes" gives Y, "A&bort" gives B and "Cancel" gives C. A label that ends in its mark falls
    // back to its first character, and an empty label gives 0.
    size_t mark = label.find('&');
    char letter = mark != std::string::npos && mark + 1 < label.size() ? label[mark + 1] : label.empty() ? 0 : label[0];
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

static int ButtonByLetter(const MessageBoxRequest& request, const std::string& answer) {
    // Longer answers can only be whole labels, which the caller has tried before.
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
        // The default button stands in angle brackets: "&Yes" and "&No" with default 0 give "<Yes>
        // No".
        buttons += i == request.defaultButton ? "  <" + label + ">" : "  " + label;
    }
    m_console.Write("\n[" + request.caption + "]" + (request.icon.empty() ? "" : " (" + request.icon + ")") + "\n" +
                    request.text + "\n" + buttons + "\n");
    size_t answer = request.defaultButton;
    for (std::string line;;) {
        m_console.Write("Answer (Enter for " + WithoutMnemonic(request.buttons[answer].label) + "): ");
        // End of input and a blank line both leave the default in place, so the loop cannot go on
        // asking once input has run out.
        if (!m_console.ReadLine(line) || Trimmed(line).empty()) break;
        // The whole label is tried first and the letter second, so "n" reaches "&No" by its
        // mnemonic.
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

static const char* RoleName(ControlRole role) {
    switch (role) {
    case ControlRole::PushButton: return "button";
    case ControlRole::CheckBox: return "check";
    case ControlRole::RadioButton: return "radio";
    case ControlRole::GroupBox: return "group";
    case ControlRole::Text: return "text";
    case ControlRole::Edit: return "edit";
    case ControlRole::List: return "list";
    // With no default label in the switch, a compiler can warn when a role is added without a name
    // here.
    case ControlRole::Other: break;
    }
    return "control";
}

static const char* CheckBoxOf(CheckMark mark) {
    return mark == CheckMark::Checked ? "[x] " : mark == CheckMark::Indeterminate ? "[-] " : "[ ] ";
}

// A list with General selected and Advanced not gives " items: [x] " before the first and ", "
// before the second; a control without items adds nothing to its line.
static std::string ItemsOf(const ControlView& control) {
    std::string items;
    for (const ControlItem& item : control.items)
        items += (items.empty() ? " items: " : ", ") + std::string(item.selected ? "[x] " : "") + Quote(item.text);
    return items;
}

void TerminalBackend::ShowControls(const std::string& heading, const WindowDriver& window, int defaultId) {
    std::string shown = "\n" + heading + "\n";
    for (const ControlView& control : window.VisibleControls()) {
        std::string state;
        if (control.check != CheckMark::None) state = CheckBoxOf(control.check);
        if (control.role == ControlRole::PushButton && control.id == defaultId) state = "(default) ";
        // The id opens the line because it is what set, check, uncheck and select expect at the
        // prompt.
        shown += "  " + std::to_string(control.id) + "\t" + RoleName(control.role) + "\t" + state +
                 Quote(control.text) + ItemsOf(control) + (control.enabled ? "" : " (disabled)") + "\n";
    }
    m_console.Write(shown);
}

void TerminalBackend::ShowDialog(const DialogDriver& dialog) {
    ShowControls("Dialog " + std::to_string(dialog.TemplateId()) + " " + Quote(dialog.Caption()), dialog,
                 dialog.DefaultButtonId());
    m_console.Write(
        "Type: press BUTTON | set ID TEXT | check ID | uncheck ID | select ID ITEM;"
        " an empty line presses the default button.\n");
}

void TerminalBackend::RunModalDialog(DialogDriver& dialog) {
    if (!m_console.Interactive()) return m_otherwise.RunModalDialog(dialog);
    DialogRun run(dialog);
    ShowDialog(dialog);
    // Asked before the first prompt as well, so a dialog that is already over is not prompted for.
    for (std::string line; !dialog.Ended();) {
        m_console.Write("dialog> ");
        // At the end of input the dialog is still open; Finish below then tries the default
        // button, cancel and force.
        if (!m_console.ReadLine(line)) break;
        // Made afresh each round as a press of the current default button. An empty line skips the
        // parser and so carries out exactly this.
        ScriptAction action{ActionKind::Press, std::to_string(dialog.DefaultButtonId()), ""};
        std::string problem;
        if (!Trimmed(line).empty() && !ParseAction(line, action, problem)) {
            m_console.Write(problem + "\n");
            continue;
        }
        // An action that worked may have changed the controls, so they are listed again; after a
        // failure the reason alone is enough.
        if (!run.Apply(action, kAnswerer, problem))
            m_console.Write(problem + "\n");
        else if (!dialog.Ended())
            ShowDialog(dialog);
    }
    run.Finish();
    run.Journal();
}

void TerminalBackend::NoteModelessDialog(const DialogDriver& dialog) {
    if (m_console.Interactive()) {
        DialogView view = DescribeDialog(dialog);
        m_console.Write("\n[" + view.caption + "]\n" + view.text + "\n");
    }
    // Called with or without a person present, as nothing is journaled here.
    m_otherwise.NoteModelessDialog(dialog);
}

void TerminalBackend::WindowShown(WindowDriver& window) {
    if (!m_console.Interactive()) return m_otherwise.WindowShown(window);
    // It runs on its own: shown to the person, who has no way yet to act on it.
    ShowControls("Window " + Quote(window.ClassName()) + " " + Quote(window.Caption()), window, 0);
    // Journaled here instead of through the other backend, because the headless one would also run
    // the script's rules on the window.
    JournalWindow(DescribeWindow(window));
}

}  // namespace w95::ui
