/*
 * Finds the controls below a window and acts on them as a person would. Every call walks the
 * window tree again, so controls that come or go between calls are noticed and no handles are
 * kept. An action looks up its control by id, checks that it can take input and that its view
 * allows the action, and then leaves the work to the description of its class. After an action is
 * carried out the settle function runs, which may change or destroy the very window acted on.
 */
#include "user32/dialogs/window_controls.h"

#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_groups.h"

namespace w95::user {

// How a control appears to a person: through its class's description, or else as a bare
// control showing its window text.
static ui::ControlView ViewOf(HWND control) {
    const ControlDescription* description = DescriptionOf(control);
    ui::ControlView view;
    if (description)
        view = description->View(control);
    else
        view.text = TextOf(control);
    // Only 16 bits of an id fit into WM_COMMAND, so the view shows the same: an id of -1 appears
    // as 65535. Find compares in the same way, so an id taken from a view leads back to its
    // control.
    view.id = static_cast<int>(static_cast<WORD>(GetDlgCtrlID(control)));
    view.enabled = IsWindowEnabled(control) != FALSE;
    return view;
}

static void AddControls(HWND parent, std::vector<HWND>& controls) {
    for (HWND child : ChildrenOf(parent)) {
        // A described control is listed even if it has child windows, so its inner parts do not
        // appear as controls of their own.
        if (!DescriptionOf(child) && GetWindow(child, GW_CHILD))
            AddControls(child, controls);
        else
            controls.push_back(child);
    }
}

WindowControls::WindowControls(HWND window, std::function<void()> settle)
    : m_window(window), m_settle(std::move(settle)) {
}

std::vector<HWND> WindowControls::All() const {
    std::vector<HWND> controls;
    // A window that is already gone has no controls, so the searches and actions built on this
    // fail quietly.
    if (IsWindow(m_window)) AddControls(m_window, controls);
    return controls;
}

std::vector<ui::ControlView> WindowControls::Visible() const {
    std::vector<ui::ControlView> views;
    for (HWND control : All())
        if (IsWindowVisible(control)) views.push_back(ViewOf(control));
    return views;
}

HWND WindowControls::Find(int id) const {
    for (HWND control : All())
        if (static_cast<WORD>(GetDlgCtrlID(control)) == id) return control;
    return nullptr;
}

void WindowControls::Settle() const {
    if (m_settle) m_settle();
}

HWND WindowControls::Usable(int id) const {
    HWND control = Find(id);
    return control && CanTakeInput(control) ? control : nullptr;
}

bool WindowControls::SetText(int id, const std::string& text) const {
    HWND control = Usable(id);
    // The order of the tests matters: the description is used only after the view, which it
    // filled, has said that text can be typed. Select follows the same pattern.
    if (!control || !ViewOf(control).typable || !DescriptionOf(control)->SetText(control, text)) return false;
    Settle();
    return true;
}

bool WindowControls::SetCheck(int id, bool checked) const {
    HWND control = Usable(id);
    ui::ControlView view = control ? ViewOf(control) : ui::ControlView();
    if (view.check == ui::CheckMark::None || !view.clickable) return false;
    ui::CheckMark wanted = checked ? ui::CheckMark::Checked : ui::CheckMark::Unchecked;
    // Already as wanted: answers true without a click and without settling, as a click would
    // toggle the box away from it.
    if (view.check == wanted) return true;
    if (!DescriptionOf(control)->Click(control)) return false;
    Settle();
    // A box that its parent does not toggle, or a radio button clicked off, stays as it was.
    return IsWindow(control) && ViewOf(control).check == wanted;
}

bool WindowControls::Select(int id, const std::string& item) const {
    HWND control = Usable(id);
    if (!control || !ViewOf(control).selectable || !DescriptionOf(control)->Select(control, item)) return false;
    Settle();
    return true;
}

bool WindowControls::Press(int id) const {
    HWND control = Usable(id);
    if (!control) return false;
    if (ViewOf(control).clickable) {
        if (!DescriptionOf(control)->Click(control)) return false;
    } else {
        // The command goes to the direct parent of the control, which may be a page inside the
        // window and not the window itself.
        SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    }
    Settle();
    return true;
}

}  // namespace w95::user
