// A live dialog window as the UI backend sees and drives it (ui::DialogDriver): each
// action is what a person's click or typing would do, and afterwards the dialog gets
// what it was posted meanwhile, as its modal loop would give it.
#pragma once
#include <memory>

#include "user32/dialogs/dialog_state.h"
#include "user32/dialogs/window_controls.h"
#include "user32/ui/ui_backend.h"

namespace w95::user {

class WindowDialogDriver : public ui::DialogDriver {
public:
    explicit WindowDialogDriver(HWND dialog);
    WindowDialogDriver(const WindowDialogDriver&) = delete;
    WindowDialogDriver& operator=(const WindowDialogDriver&) = delete;

    std::string ClassName() const override;
    std::string Caption() const override;
    std::vector<ui::ControlView> VisibleControls() const override;
    bool SetText(int id, const std::string& text) override;
    bool SetCheck(int id, bool checked) override;
    bool SelectItem(int id, const std::string& item) override;
    bool Press(int id) override;
    bool Ended() const override;
    int TemplateId() const override;
    int DefaultButtonId() const override;
    INT_PTR Result() const override;
    void ForceEnd(INT_PTR result) override;

    // Dispatches the thread's waiting messages, through IsDialogMessageA for this
    // dialog, until none is left or the dialog has ended.
    void ProcessPending();

private:
    HWND m_dialog;
    std::shared_ptr<DialogState> m_state;  // outlives the window, for the result
    WindowControls m_controls;
};

}  // namespace w95::user
