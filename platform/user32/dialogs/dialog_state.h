// What the dialog manager keeps for each dialog window beside its DWLP_ values.
#pragma once
#include <memory>

#include "user32/dialogs/control_support.h"

namespace w95::user {

struct DialogState : ControlStateBase {
    explicit DialogState(HWND) {}

    int templateId = 0;  // the RT_DIALOG resource, 0 for a template given in memory
    bool modal = false;
    bool ended = false;  // EndDialog was called
    INT_PTR result = 0;
    int defaultId = 0;  // the default push button (DM_GETDEFID), 0 for none
    HWND savedFocus = nullptr;
};

// The state of a dialog window, or null for any other window.
inline std::shared_ptr<DialogState> DialogStateOf(HWND dialog) {
    return IsWindow(dialog) ? FindControlState<DialogState>(dialog) : nullptr;
}

}  // namespace w95::user
