// The default backend: journals every box, dialog and window and answers it from the
// script's first matching rule, or else with its default button.
#pragma once
#include "user32/ui/ui_backend.h"

namespace w95::ui {

class HeadlessBackend : public Backend {
public:
    int ShowMessageBox(const MessageBoxRequest& request) override;
    void RunModalDialog(DialogDriver& dialog) override;
    void NoteModelessDialog(const DialogDriver& dialog) override;
    void WindowShown(WindowDriver& window) override;
};

}  // namespace w95::ui
