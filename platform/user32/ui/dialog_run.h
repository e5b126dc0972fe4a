// One modal dialog as a backend drives it: what it showed, the actions carried out on
// it, how it ended, and its journal line.
#pragma once
#include <string>
#include <vector>

#include "user32/ui/ui_backend.h"
#include "user32/ui/ui_script.h"

namespace w95::ui {

// What a person sees of a dialog: the texts of its visible static and edit controls,
// one a line, and the labels of its push buttons.
struct DialogView {
    int templateId = 0;
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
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
    bool Carry(const ScriptAction& action, const std::string& by, std::string& problem);
    bool Press(int id, const std::string& by);

    DialogDriver& m_dialog;
    DialogView m_view;
    std::string m_pressed;
    std::string m_by;
};

}  // namespace w95::ui
