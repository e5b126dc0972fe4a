/*
 * Follows one modal dialog from its first showing to its end. The view is taken once, at
 * construction, so rules and the journal see the dialog as it was before any action. Actions then
 * go to the live driver, and after each the run checks whether the dialog has ended. Finish has to
 * come before Journal, because it settles how the dialog ended and who ended it.
 */
#include "user32/ui/dialog_run.h"

#include <win32/dialogs.h>
#include "user32/ui/ui_journal.h"
#include "user32/ui/ui_text.h"

namespace w95::ui {

DialogView DescribeDialog(const DialogDriver& dialog) {
    DialogView view;
    static_cast<WindowView&>(view) = DescribeWindow(dialog);
    view.templateId = dialog.TemplateId();
    int defaultId = dialog.DefaultButtonId();
    // If the default button is not among the visible controls, its name stays empty.
    for (const ControlView& control : dialog.VisibleControls()) {
        if (control.id != defaultId) continue;
        view.defaultButton = WithoutMnemonic(control.text);
        break;
    }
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
    return {RuleTarget::Dialog, ProgramName(), m_view.templateId, m_view.caption, m_view.text, m_view.className};
}

void DialogRun::NoteEnd(const std::string& pressed, const std::string& by) {
    // A non-empty m_by marks the end as noted, so a later call cannot replace the first answerer.
    if (!m_dialog.Ended() || !m_by.empty()) return;
    m_pressed = pressed;
    m_by = by;
}

bool DialogRun::Press(int id, const std::string& by) {
    std::string label = PressLabel(m_dialog, id);
    if (!m_dialog.Press(id)) return false;
    NoteEnd(label, by);
    return true;
}

bool DialogRun::Apply(const ScriptAction& action, const std::string& by, std::string& problem) {
    std::string pressed;
    bool done = CarryOut(m_dialog, action, problem, pressed);
    NoteEnd(pressed, by);
    return done;
}

void DialogRun::Finish() {
    NoteEnd("", "self");
    // A press can be accepted without ending the dialog, so each step asks Ended again instead of
    // relying on what Press returned.
    if (!m_dialog.Ended()) Press(m_dialog.DefaultButtonId(), "default");
    if (!m_dialog.Ended()) Press(IDCANCEL, "cancel");
    if (!m_dialog.Ended()) {
        m_dialog.ForceEnd(IDCANCEL);
        // No press ended it, so the journal shows an empty press beside the answer 2, IDCANCEL.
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
