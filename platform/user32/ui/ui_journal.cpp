/*
 * Builds journal lines and appends them to the current machine's log, or to standard error when
 * that cannot be done. A JournalLine starts with its kind and program and grows by chained calls
 * that all end in Word; WriteJournal then adds the line end and writes it out. The Journal
 * functions at the end fix which fields each kind of line carries, and in what order.
 */
#include "user32/ui/ui_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "kernel32/machine/machine.h"
#include "user32/ui/ui_text.h"

namespace w95::ui {

// The program's own file carries its Windows name, inside a machine or not.
std::string ProgramName() {
    char path[4096];
    // readlink adds no terminating zero, so the length it returns bounds the name; on failure the
    // name is empty. Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps
    // the whole string.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name(path, length > 0 ? static_cast<size_t>(length) : 0);
    return name.substr(name.find_last_of('/') + 1);
}

JournalLine::JournalLine(const std::string& kind) : m_line(kind) {
    Text("program", ProgramName());
}

JournalLine& JournalLine::Text(const char* key, const std::string& value) {
    return Word(key, Quote(value));
}

JournalLine& JournalLine::Texts(const char* key, const std::vector<std::string>& values) {
    std::string list;
    // Quote gives at least two quote marks, even for an empty text, so an empty list means the
    // first value and no comma.
    for (const std::string& value : values) list += (list.empty() ? "" : ",") + Quote(value);
    return Word(key, list);
}

JournalLine& JournalLine::Number(const char* key, long long value) {
    return Word(key, std::to_string(value));
}

// Adds the word unquoted, so a caller must pass one without blanks or line ends; free text goes
// through Text.
JournalLine& JournalLine::Word(const char* key, const std::string& word) {
    m_line += ' ';
    m_line += key;
    m_line += '=';
    m_line += word;
    return *this;
}

static bool WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        // A write may take part of the text: if 60 of 100 bytes went out, the next round starts at
        // byte 60.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void WriteJournal(const JournalLine& line) {
    // One write with O_APPEND, so that lines of several processes never interleave.
    std::string text = line.Line() + "\n";
    std::shared_ptr<Machine> machine = Machine::Current();
    if (machine) {
        std::string folder = machine->SessionDir();
        // The result is not checked: the folder may already exist, and if it could not be made,
        // open fails and the line goes to standard error.
        mkdir(folder.c_str(), 0777);
        int fd = open((folder + "/ui.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) {
            bool written = WriteAll(fd, text);
            close(fd);
            if (written) return;
        }
    }
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

std::string RuleAnswerer(const ScriptRule& rule) {
    return "rule:" + std::to_string(rule.line);
}

// The answer is an index into request.buttons, not a button id; at() throws if it or the default
// is out of range.
void JournalMessageBox(const MessageBoxRequest& request, size_t answer, const std::string& by) {
    std::vector<std::string> labels;
    for (const ButtonChoice& button : request.buttons) labels.push_back(WithoutMnemonic(button.label));
    WriteJournal(JournalLine("MessageBox")
                     .Text("caption", request.caption)
                     .Text("text", request.text)
                     .Word("icon", request.icon.empty() ? "none" : request.icon)
                     .Texts("buttons", labels)
                     .Text("default", labels.at(request.defaultButton))
                     .Text("answer", labels.at(answer))
                     .Word("by", by));
}

void JournalScriptProblems(const UiScript& script) {
    for (const ScriptProblem& problem : script.Problems())
        WriteJournal(JournalLine("ScriptProblem")
                         .Text("script", script.Path())
                         .Number("line", problem.line)
                         .Text("problem", problem.text));
}

void JournalActionProblem(const std::string& by, const std::string& problem) {
    WriteJournal(JournalLine("ActionProblem").Word("by", by).Text("problem", problem));
}

}  // namespace w95::ui
