// Everything the personality shows to a person goes through one UI backend, chosen by
// the environment variable W95_UI: "headless" (the default) journals each message box,
// dialog and window to ROOT/session/ui.log and answers it from the W95_UI_SCRIPT rules
// or with its default button; "terminal" shows it on the terminal and asks at a prompt
// when standard input is a terminal, and otherwise behaves as headless. Nothing ever
// waits for a person who is not there. The formats are described in README.md.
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

// What a control is to a person. Its class says so when it registers; a backend never
// looks at class names.
enum class ControlRole { PushButton, CheckBox, RadioButton, GroupBox, Text, Edit, List, Other };

// The mark of a check box or radio button; None for a control without one.
enum class CheckMark { None, Unchecked, Checked, Indeterminate };

struct ControlItem {
    std::string text;
    bool selected = false;
};

// A control of a live window, as a person sees it now.
struct ControlView {
    int id = 0;
    ControlRole role = ControlRole::Other;
    std::string text;
    bool enabled = true;
    CheckMark check = CheckMark::None;
    std::vector<ControlItem> items;  // what it lists, in its order
    // The actions it takes: a click ("press", and "check" on one with a check mark),
    // typing over its text ("set"), choosing one of its items ("select").
    bool clickable = false;
    bool typable = false;
    bool selectable = false;
};

// A live window that a backend looks at and acts on, as a person at the screen would.
// The window manager implements it over the window and its controls.
class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    virtual std::string ClassName() const = 0;
    virtual std::string Caption() const = 0;
    virtual std::vector<ControlView> VisibleControls() const = 0;  // in the window's order

    // The actions answer false when the control is missing, hidden, disabled or does not
    // take the action. Press clicks the control with that id.
    virtual bool SetText(int id, const std::string& text) = 0;
    virtual bool SetCheck(int id, bool checked) = 0;
    virtual bool SelectItem(int id, const std::string& item) = 0;
    virtual bool Press(int id) = 0;

    // Gone from the screen (a dialog: ended): nothing more can be done there.
    virtual bool Ended() const = 0;
};

// A live dialog. Press also gives the command of a key (Enter, Esc) when no control has
// the id.
class DialogDriver : public WindowDriver {
public:
    virtual int TemplateId() const = 0;       // the dialog resource's id, 0 for one built in memory
    virtual int DefaultButtonId() const = 0;  // what Enter presses
    virtual INT_PTR Result() const = 0;       // the value given to EndDialog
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
    // Notes a top-level window other than a dialog each time it is shown, and carries out
    // what the script says to do there; afterwards it runs on its own.
    virtual void WindowShown(WindowDriver& window) = 0;
};

// The button a person names by its label (without regard to case or the mnemonic mark)
// or by its id; -1 when there is none.
int FindButton(const MessageBoxRequest& request, const std::string& name);

// The backend W95_UI names now (read on every call).
Backend& CurrentBackend();

}  // namespace w95::ui
