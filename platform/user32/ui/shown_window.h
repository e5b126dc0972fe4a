// A window as the backends see it: what a person reads there, its journal line, and the
// actions of a script carried out on it. Dialogs build on it (dialog_run.h).
#pragma once
#include <string>
#include <vector>

#include "user32/ui/ui_backend.h"
#include "user32/ui/ui_script.h"

namespace w95::ui {

// What a person sees of a window: the texts of its visible static and edit controls, one
// a line, and the labels of its push buttons.
struct WindowView {
    std::string className;
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
};

WindowView DescribeWindow(const WindowDriver& window);
// The window as rules match it.
ShownThing AsShownWindow(const WindowView& view);
void JournalWindow(const WindowView& view);

// What a press of that id is called: the control's label, "Enter" and "Esc" for the
// commands of those keys, or else the id.
std::string PressLabel(const WindowDriver& window, int id);

// Carries out one action, of a script or typed at the terminal, as a person would; false
// with the reason when it cannot be done. After a press, `pressed` is its label.
bool CarryOut(WindowDriver& window, const ScriptAction& action, std::string& problem, std::string& pressed);

}  // namespace w95::ui
