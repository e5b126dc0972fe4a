// The "Static" class: labels, frames and pictures that show and do nothing, except
// telling the parent about clicks with SS_NOTIFY. Its text is the window's own.
#include <win32/dialogs.h>

#include "user32/dialogs/control_support.h"

namespace w95::user {
namespace {

LRESULT CALLBACK StaticProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (StyleOf(label) & SS_NOTIFY) NotifyParent(label, message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (StyleOf(label) & SS_NOTIFY) NotifyParent(label, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    default: return DefWindowProcA(label, message, wParam, lParam);
    }
}

// Text to be read, and nothing to do.
class StaticDescription : public ControlDescription {
public:
    ui::ControlView View(HWND label) const override {
        ui::ControlView view;
        view.role = ui::ControlRole::Text;
        view.text = TextOf(label);
        return view;
    }
};

const StaticDescription kDescription;
const bool kRegistered = RegisterControlClass("Static", StaticProc, kDescription);

}  // namespace
}  // namespace w95::user
