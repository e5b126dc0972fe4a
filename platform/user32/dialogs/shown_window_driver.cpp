// Top-level windows other than dialogs are handed to the UI backend each time they are
// shown, so that the display sees every window and a script can act on its controls.
// Dialogs are left to the dialog manager, which shows them itself.
#include <algorithm>
#include <vector>

#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_state.h"
#include "user32/dialogs/window_controls.h"
#include "user32/ui/ui_backend.h"

namespace w95::user {
namespace {

// A shown window as the backend drives it. It runs in its program's own message loop, so
// what an action posts waits there.
class ShownWindowDriver : public ui::WindowDriver {
public:
    explicit ShownWindowDriver(HWND window) : m_window(window), m_controls(window) {}

    std::string ClassName() const override { return ClassNameOf(m_window); }
    std::string Caption() const override { return IsWindow(m_window) ? TextOf(m_window) : std::string(); }
    std::vector<ui::ControlView> VisibleControls() const override { return m_controls.Visible(); }
    bool SetText(int id, const std::string& text) override { return m_controls.SetText(id, text); }
    bool SetCheck(int id, bool checked) override { return m_controls.SetCheck(id, checked); }
    bool SelectItem(int id, const std::string& item) override { return m_controls.Select(id, item); }
    bool Press(int id) override { return m_controls.Press(id); }
    bool Ended() const override { return !IsWindowVisible(m_window); }

private:
    HWND m_window;
    WindowControls m_controls;
};

// The windows whose script runs on this thread now: one shown again by its own script is
// not handed over again, so that a rule cannot call itself without end.
thread_local std::vector<HWND> t_windowsBeingDriven;

void HandOverShownWindow(HWND window) {
    if (DialogStateOf(window)) return;
    auto& driven = t_windowsBeingDriven;
    if (std::find(driven.begin(), driven.end(), window) != driven.end()) return;
    driven.push_back(window);
    ShownWindowDriver driver(window);
    ui::CurrentBackend().WindowShown(driver);
    driven.erase(std::find(driven.begin(), driven.end(), window));
}

const bool kListening = (ListenForShownWindows(HandOverShownWindow), true);

}  // namespace
}  // namespace w95::user
