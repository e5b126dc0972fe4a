// A live dialog window as the UI backend sees and drives it (ui::DialogDriver): each
// action is what a person's click or typing would do, and afterwards the dialog gets
// what it was posted meanwhile, as its modal loop would give it.
#pragma once
#include <memory>

#include "user32/ui/ui_backend.h"
#include "user32/dialogs/dialog_state.h"

namespace w95::user {

class WindowDialogDriver : public ui::DialogDriver {
public:
    explicit WindowDialogDriver(HWND dialog);

    int TemplateId() const override;
    std::string Caption() const override;
    std::vector<ui::DialogControl> VisibleControls() const override;
    int DefaultButtonId() const override;
    bool SetText(int id, const std::string& text) override;
    bool SetCheck(int id, bool checked) override;
    bool SelectItem(int id, const std::string& item) override;
    bool Press(int id) override;
    bool Ended() const override;
    INT_PTR Result() const override;
    void ForceEnd(INT_PTR result) override;

    // Dispatches the thread's waiting messages, through IsDialogMessageA for this
    // dialog, until none is left or the dialog has ended.
    void ProcessPending();

private:
    // The control with that id when a person could use it now.
    HWND UsableControl(int id) const;

    HWND m_dialog;
    std::shared_ptr<DialogState> m_state;  // outlives the window, for the result
};

// What kind of control a window is, by its class and style.
ui::ControlKind ControlKindOf(HWND control);

}  // namespace w95::user
