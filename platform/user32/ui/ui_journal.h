// The journal of what was shown to a person: one line per message box or dialog in
// ROOT/session/ui.log, or on standard error outside any machine. A line is a kind word
// followed by key=value fields; texts are quoted so that a line stays one line.
#pragma once
#include <string>
#include <vector>

#include "user32/ui/ui_backend.h"
#include "user32/ui/ui_script.h"

namespace w95::ui {

class JournalLine {
public:
    explicit JournalLine(const std::string& kind);  // starts with the kind and the program

    JournalLine& Text(const char* key, const std::string& value);
    JournalLine& Texts(const char* key, const std::vector<std::string>& values);
    JournalLine& Number(const char* key, long long value);
    JournalLine& Word(const char* key, const std::string& word);

    const std::string& Line() const { return m_line; }

private:
    std::string m_line;
};

void WriteJournal(const JournalLine& line);

// The file name of the running program ("NOTEPAD.EXE").
std::string ProgramName();

// Who answered: "rule:LINE", "terminal", "default" (Enter or the default button),
// "cancel" (Esc) or "forced" (a dialog that would not end).
std::string RuleAnswerer(const ScriptRule& rule);

void JournalMessageBox(const MessageBoxRequest& request, size_t answer, const std::string& by);
void JournalScriptProblems(const UiScript& script);
// A rule or a typed action that could not be carried out.
void JournalActionProblem(const std::string& by, const std::string& problem);

}  // namespace w95::ui
