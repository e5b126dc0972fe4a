// Shows boxes, dialogs and windows on the terminal and takes the answer to a box or a
// modal dialog at a prompt; without a person at the terminal it leaves them to another
// backend (headless).
#pragma once
#include <string>

#include "user32/ui/console.h"
#include "user32/ui/ui_backend.h"

namespace w95::ui {

class TerminalBackend : public Backend {
public:
    TerminalBackend(Console& console, Backend& otherwise) : m_console(console), m_otherwise(otherwise) {}

    int ShowMessageBox(const MessageBoxRequest& request) override;
    void RunModalDialog(DialogDriver& dialog) override;
    void NoteModelessDialog(const DialogDriver& dialog) override;
    void WindowShown(WindowDriver& window) override;

private:
    // Lists the window's visible controls under `heading`; `defaultId` is the button
    // Enter presses, if any.
    void ShowControls(const std::string& heading, const WindowDriver& window, int defaultId);
    // A modal dialog's controls and what can be typed at its prompt.
    void ShowDialog(const DialogDriver& dialog);

    Console& m_console;
    Backend& m_otherwise;
};

}  // namespace w95::ui
