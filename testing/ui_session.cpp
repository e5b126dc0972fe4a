/*
 * Drives the UI of a test through the process environment and files under the machine's root. The
 * variables belong to the whole process, so two sessions alive at once would clear each other's
 * script.
 */
#include "testing/ui_session.h"

#include <cstdlib>
#include <fstream>

namespace w95 {

UiSession::UiSession(const std::string& machineRoot) : m_root(machineRoot) {
    unsetenv("W95_UI");
    unsetenv("W95_UI_SCRIPT");
}

UiSession::~UiSession() {
    unsetenv("W95_UI");
    unsetenv("W95_UI_SCRIPT");
}

std::string UiSession::ScriptPath() const {
    return m_root + "/ui-script.txt";
}

void UiSession::UseScript(const std::string& rules) {
    // The temporary stream closes at the end of this statement, so the rules are written out
    // before the variable names the file.
    std::ofstream(ScriptPath(), std::ios::binary | std::ios::trunc) << rules;
    setenv("W95_UI_SCRIPT", ScriptPath().c_str(), 1);
}

std::vector<std::string> UiSession::JournalLines() const {
    std::vector<std::string> lines;
    std::ifstream journal(m_root + "/session/ui.log", std::ios::binary);
    for (std::string line; std::getline(journal, line);) lines.push_back(line);
    return lines;
}

std::string UiSession::LastJournalLine() const {
    std::vector<std::string> lines = JournalLines();
    return lines.empty() ? std::string() : lines.back();
}

}  // namespace w95
