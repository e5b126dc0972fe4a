// One modal dialog as a backend drives it: what it showed, the actions carried out on
// it, how it ended, and its journal line.
#pragma once
#include <string>

#include "user32/ui/shown_window.h"

namespace w95::ui {

// What a person sees of a dialog: what any window shows, and its default button.
struct DialogView : WindowView {
    int templateId = 0;
    std::string defaultButton;
};

DialogView DescribeDialog(const DialogDriver& dialog);
void JournalModelessDialog(const DialogView& view);

class DialogRun {
public:
    explicit DialogRun(DialogDriver& dialog);

    const DialogView& View() const { return m_view; }
    // The dialog as rules match it.
    ShownThing AsShown() const;

    // Carries out one action on behalf of `by` (see RuleAnswerer); false with the
    // reason when it could not be done.
    bool Apply(const ScriptAction& action, const std::string& by, std::string& problem);
    // Ends the dialog as a person with nothing more to do would: Enter, then Esc; one
    // that refuses both is ended by force with IDCANCEL. A dialog that ended by itself
    // is answered "self".
    void Finish();
    void Journal() const;

private:
    bool Press(int id, const std::string& by);
    // Notes who ended the dialog, and with which press, when it has just ended.
    void NoteEnd(const std::string& pressed, const std::string& by);

    DialogDriver& m_dialog;
    DialogView m_view;
    std::string m_pressed;
    std::string m_by;
};

}  // namespace w95::ui
