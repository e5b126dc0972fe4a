// The UI of a test machine: scripts the answers of its message boxes and dialogs
// (W95_UI_SCRIPT) and reads back what was shown (the journal ROOT/session/ui.log).
// Made after the machine; it starts headless with no script and puts the environment
// back when it goes.
#pragma once
#include <string>
#include <vector>

namespace w95 {

class UiSession {
public:
    explicit UiSession(const std::string& machineRoot);
    ~UiSession();
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    // Writes the rules to ROOT/ui-script.txt and points W95_UI_SCRIPT at it.
    void UseScript(const std::string& rules);
    std::string ScriptPath() const;
    // The journal's lines, oldest first.
    std::vector<std::string> JournalLines() const;
    // The newest line, or "" when nothing was shown.
    std::string LastJournalLine() const;

private:
    std::string m_root;
};

}  // namespace w95
