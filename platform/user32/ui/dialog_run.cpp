#include "user32/ui/dialog_run.h"

#include <cstdlib>

#include <win32/dialogs.h>
#include "user32/ui/ui_journal.h"
#include "user32/ui/ui_text.h"

namespace w95::ui {

static bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

static const DialogControl* FindControl(const std::vector<DialogControl>& controls, int id) {
    for (const DialogControl& control : controls)
        if (control.id == id) return &control;
    return nullptr;
}

DialogView DescribeDialog(const DialogDriver& dialog) {
    DialogView view;
    view.templateId = dialog.TemplateId();
    view.caption = dialog.Caption();
    std::vector<DialogControl> controls = dialog.VisibleControls();
    for (const DialogControl& control : controls) {
        if (control.kind == ControlKind::PushButton) view.buttons.push_back(WithoutMnemonic(control.text));
        bool shownText = control.kind == ControlKind::Text || control.kind == ControlKind::Edit;
        if (shownText && !control.text.empty())
            view.text += (view.text.empty() ? "" : "\n") + WithoutMnemonic(control.text);
    }
    const DialogControl* defaultButton = FindControl(controls, dialog.DefaultButtonId());
    if (defaultButton) view.defaultButton = WithoutMnemonic(defaultButton->text);
    return view;
}

void JournalModelessDialog(const DialogView& view) {
    WriteJournal(JournalLine("ModelessDialog")
                     .Number("id", view.templateId)
                     .Text("caption", view.caption)
                     .Text("text", view.text)
                     .Texts("buttons", view.buttons));
}

DialogRun::DialogRun(DialogDriver& dialog) : m_dialog(dialog), m_view(DescribeDialog(dialog)) {
}

ShownThing DialogRun::AsShown() const {
    return {RuleTarget::Dialog, ProgramName(), m_view.templateId, m_view.caption, m_view.text};
}

bool DialogRun::Press(int id, const std::string& by) {
    // Named before the press: the control may be gone afterwards.
    std::vector<DialogControl> controls = m_dialog.VisibleControls();
    const DialogControl* control = FindControl(controls, id);
    std::string label = control          ? WithoutMnemonic(control->text)
                        : id == IDOK     ? "Enter"
                        : id == IDCANCEL ? "Esc"
                                         : std::to_string(id);
    if (!m_dialog.Press(id)) return false;
    if (m_dialog.Ended() && m_by.empty()) {
        m_pressed = label;
        m_by = by;
    }
    return true;
}

bool DialogRun::Apply(const ScriptAction& action, const std::string& by, std::string& problem) {
    bool done = Carry(action, by, problem);
    if (m_dialog.Ended() && m_by.empty()) m_by = by;
    return done;
}

bool DialogRun::Carry(const ScriptAction& action, const std::string& by, std::string& problem) {
    int id = std::atoi(action.target.c_str());
    switch (action.kind) {
    case ActionKind::Press: {
        if (!IsControlId(action.target)) {
            id = -1;
            for (const DialogControl& control : m_dialog.VisibleControls())
                if (id < 0 && IsButton(control.kind) && SameLabel(control.text, action.target)) id = control.id;
        }
        if (id >= 0 && Press(id, by)) return true;
        problem = "no button \"" + action.target + "\" to press";
        return false;
    }
    case ActionKind::Set:
        if (m_dialog.SetText(id, action.value)) return true;
        problem = "no control " + action.target + " to set";
        return false;
    case ActionKind::Check:
    case ActionKind::Uncheck:
        if (m_dialog.SetCheck(id, action.kind == ActionKind::Check)) return true;
        problem = "no check box or radio button " + action.target;
        return false;
    case ActionKind::Select:
        if (m_dialog.SelectItem(id, action.value)) return true;
        problem = "no item " + Quote(action.value) + " in list " + action.target;
        return false;
    }
    return false;
}

void DialogRun::Finish() {
    if (m_dialog.Ended() && m_by.empty()) m_by = "self";
    if (!m_dialog.Ended()) Press(m_dialog.DefaultButtonId(), "default");
    if (!m_dialog.Ended()) Press(IDCANCEL, "cancel");
    if (!m_dialog.Ended()) {
        m_dialog.ForceEnd(IDCANCEL);
        m_pressed.clear();
        m_by = "forced";
    }
}

void DialogRun::Journal() const {
    WriteJournal(JournalLine("Dialog")
                     .Number("id", m_view.templateId)
                     .Text("caption", m_view.caption)
                     .Text("text", m_view.text)
                     .Texts("buttons", m_view.buttons)
                     .Text("default", m_view.defaultButton)
                     .Text("pressed", m_pressed)
                     .Number("answer", static_cast<long long>(m_dialog.Result()))
                     .Word("by", m_by));
}

}  // namespace w95::ui
