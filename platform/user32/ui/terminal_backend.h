// Shows boxes and dialogs on the terminal and takes the answer at a prompt; without a
// person at the terminal it leaves them to another backend (headless).
#pragma once
#include "user32/ui/console.h"
#include "user32/ui/ui_backend.h"

namespace w95::ui {

class TerminalBackend : public Backend {
public:
    TerminalBackend(Console& console, Backend& otherwise) : m_console(console), m_otherwise(otherwise) {}

    int ShowMessageBox(const MessageBoxRequest& request) override;
    void RunModalDialog(DialogDriver& dialog) override;
    void NoteModelessDialog(const DialogDriver& dialog) override;

private:
    void ShowControls(const DialogDriver& dialog);

    Console& m_console;
    Backend& m_otherwise;
};

}  // namespace w95::ui
