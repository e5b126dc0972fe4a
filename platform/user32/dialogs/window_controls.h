// The controls of a live window as a person sees and uses them, each read and driven
// through its class's description (control_description.h): what the UI drivers of
// dialogs and of other windows share. The controls are the window's descendants in
// creation order; a child of an undescribed class that has children of its own (a page,
// a frame) is looked into rather than listed.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "user32/ui/ui_backend.h"
#include "user32/windows/control_description.h"

namespace w95::user {

class WindowControls {
public:
    // `settle`, when given, runs after each action that was carried out (a dialog takes
    // what it was posted meanwhile).
    explicit WindowControls(HWND window, std::function<void()> settle = {});

    std::vector<ui::ControlView> Visible() const;
    // The first control with that id, shown or not; null when there is none.
    HWND Find(int id) const;

    // Each answers false when no control with that id can take the action now.
    bool SetText(int id, const std::string& text) const;
    // Clicks a check box or radio button when it is not already so; false when it did not
    // become so (a radio button is not clicked off).
    bool SetCheck(int id, bool checked) const;
    bool Select(int id, const std::string& item) const;
    // Clicks the control; one that takes no clicks gives its parent the command of its id
    // (BN_CLICKED), as a press of a key would.
    bool Press(int id) const;

private:
    std::vector<HWND> All() const;
    // The control with that id when a person could use it now.
    HWND Usable(int id) const;

    void Settle() const;

    HWND m_window;
    std::function<void()> m_settle;
};

}  // namespace w95::user
