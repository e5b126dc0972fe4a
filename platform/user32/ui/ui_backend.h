// Everything the personality shows to a person goes through one UI backend, chosen by
// the environment variable W95_UI: "headless" (the default) journals each message box
// and dialog to ROOT/session/ui.log and answers it from the W95_UI_SCRIPT rules or with
// its default button; "terminal" shows it on the terminal and asks at a prompt when
// standard input is a terminal, and otherwise behaves as headless. Nothing ever waits
// for a person who is not there. The formats are described in README.md.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

namespace w95::ui {

struct ButtonChoice {
    int id = 0;         // what pressing it answers: IDOK, IDNO, ...
    std::string label;  // as shown, "&" marking the mnemonic
};

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    std::string icon;                   // "", "error", "question", "warning" or "information"
    std::vector<ButtonChoice> buttons;  // in the order shown; never empty
    size_t defaultButton = 0;           // index into buttons
};

enum class ControlKind { PushButton, CheckBox, RadioButton, GroupBox, Text, Edit, ListBox, Other };

// A control of a live dialog, as a person would see it.
struct DialogControl {
    int id = 0;
    ControlKind kind = ControlKind::Other;
    std::string text;
    bool enabled = true;
    bool checked = false;
};

// A live dialog that a backend looks at and acts on, as a person at the screen would.
// The dialog manager implements it over the dialog's window.
class DialogDriver {
public:
    virtual ~DialogDriver() = default;

    virtual int TemplateId() const = 0;  // the dialog resource's id, 0 for one built in memory
    virtual std::string Caption() const = 0;
    virtual std::vector<DialogControl> VisibleControls() const = 0;  // in the dialog's order
    virtual int DefaultButtonId() const = 0;                         // what Enter presses

    // The actions answer false when the control is missing, hidden, disabled or of the
    // wrong kind. Press clicks the button with that id, or gives the command of a key
    // (Enter, Esc) when no control has it.
    virtual bool SetText(int id, const std::string& text) = 0;
    virtual bool SetCheck(int id, bool checked) = 0;
    virtual bool SelectItem(int id, const std::string& item) = 0;
    virtual bool Press(int id) = 0;

    virtual bool Ended() const = 0;
    virtual INT_PTR Result() const = 0;  // the value given to EndDialog
    // Ends a dialog whose procedure would not end on Enter or Esc.
    virtual void ForceEnd(INT_PTR result) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the box and answers the id of the button chosen.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Drives a modal dialog from just after its initialisation until it has ended.
    virtual void RunModalDialog(DialogDriver& dialog) = 0;
    // Notes a modeless dialog that has just been shown; it runs on its own.
    virtual void NoteModelessDialog(const DialogDriver& dialog) = 0;
};

// The button a person names by its label (without regard to case or the mnemonic mark)
// or by its id; -1 when there is none.
int FindButton(const MessageBoxRequest& request, const std::string& name);

// The backend W95_UI names now (read on every call).
Backend& CurrentBackend();

}  // namespace w95::ui
