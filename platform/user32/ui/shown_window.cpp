/*
 * Turns the visible controls of a window into the text that rules match and the journal records,
 * and carries out actions on the window. DescribeWindow takes a snapshot, and both AsShownWindow
 * and JournalWindow work from it. CarryOut goes to the live window instead and hands back a reason
 * for the caller to journal or print.
 */
#include "user32/ui/shown_window.h"

#include <cstdlib>

#include <win32/dialogs.h>
#include "user32/ui/ui_journal.h"
#include "user32/ui/ui_text.h"

namespace w95::ui {

// The result points into the given vector, so it is valid only as long as that vector; the first
// control with the id wins.
static const ControlView* FindControl(const std::vector<ControlView>& controls, int id) {
    for (const ControlView& control : controls)
        if (control.id == id) return &control;
    return nullptr;
}

WindowView DescribeWindow(const WindowDriver& window) {
    WindowView view;
    view.className = window.ClassName();
    view.caption = window.Caption();
    for (const ControlView& control : window.VisibleControls()) {
        // Disabled buttons are listed too, since only the role is looked at.
        if (control.role == ControlRole::PushButton) view.buttons.push_back(WithoutMnemonic(control.text));
        bool shownText = control.role == ControlRole::Text || control.role == ControlRole::Edit;
        // Skipping empty texts avoids blank lines: a label "&Name:" followed by an empty edit
        // control gives just "Name:".
        if (shownText && !control.text.empty())
            view.text += (view.text.empty() ? "" : "\n") + WithoutMnemonic(control.text);
    }
    return view;
}

ShownThing AsShownWindow(const WindowView& view) {
    return {RuleTarget::Window, ProgramName(), 0, view.caption, view.text, view.className};
}

void JournalWindow(const WindowView& view) {
    WriteJournal(JournalLine("Window")
                     .Text("class", view.className)
                     .Text("caption", view.caption)
                     .Text("text", view.text)
                     .Texts("buttons", view.buttons));
}

std::string PressLabel(const WindowDriver& window, int id) {
    // Kept in a local because the pointer found below refers into it.
    std::vector<ControlView> controls = window.VisibleControls();
    const ControlView* control = FindControl(controls, id);
    // The label of a visible control goes first, so IDOK is called "Enter" only where no visible
    // control has that id.
    return control          ? WithoutMnemonic(control->text)
           : id == IDOK     ? "Enter"
           : id == IDCANCEL ? "Esc"
                            : std::to_string(id);
}

// The id a press names: a control that takes clicks, by its label, or any id; -1 when
// the label names none.
static int PressTarget(const WindowDriver& window, const std::string& target) {
    // An id is not looked up among the controls, which lets a press of IDOK or IDCANCEL through
    // when no such button exists. Whether the id is accepted is left to the window's Press.
    if (IsControlId(target)) return std::atoi(target.c_str());
    for (const ControlView& control : window.VisibleControls())
        if (control.clickable && SameLabel(control.text, target)) return control.id;
    return -1;
}

bool CarryOut(WindowDriver& window, const ScriptAction& action, std::string& problem, std::string& pressed) {
    // Used as it is by every action but a press, whose target may be a label and is resolved
    // separately.
    int id = std::atoi(action.target.c_str());
    switch (action.kind) {
    case ActionKind::Press: {
        id = PressTarget(window, action.target);
        // Named before the press: the control may be gone afterwards.
        std::string label = id >= 0 ? PressLabel(window, id) : "";
        if (id >= 0 && window.Press(id)) {
            pressed = label;
            return true;
        }
        problem = "no button \"" + action.target + "\" to press";
        return false;
    }
    case ActionKind::Set:
        if (window.SetText(id, action.value)) return true;
        problem = "no control " + action.target + " to set";
        return false;
    case ActionKind::Check:
    case ActionKind::Uncheck:
        if (window.SetCheck(id, action.kind == ActionKind::Check)) return true;
        problem = "no check box or radio button " + action.target;
        return false;
    case ActionKind::Select:
        if (window.SelectItem(id, action.value)) return true;
        problem = "no item " + Quote(action.value) + " in list " + action.target;
        return false;
    }
    return false;
}

}  // namespace w95::ui
