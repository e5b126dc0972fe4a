/*
 * Parses the script that answers message boxes, dialogs and windows, and finds the rule for a
 * thing being shown. Parse goes line by line: an "on" line goes to ParseRuleHead and opens a rule,
 * and other lines go to ParseAction and join the latest rule. Mistakes are collected as problems
 * with their line numbers instead of stopping the parse, so the rest of the script still works.
 * Find then takes the rules in file order, which makes that order their priority.
 */
#include "user32/ui/ui_script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "host/whole_file.h"
#include "kernel32/text/text.h"
#include "user32/ui/ui_text.h"

namespace w95::ui {

// Stops at line.size() at the latest, so callers compare pos with the size to see whether anything
// is left. The cast is needed because isspace is undefined for negative char values.
static void SkipBlanks(const std::string& line, size_t& pos) {
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
}

// Accepts decimal 0 to 65535, the range of a 16-bit id. The limit of five characters comes first
// so that atoi cannot overflow: "65535" passes, "65536" fails on the value and "100000" on the
// length.
bool IsControlId(const std::string& text) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return std::atoi(text.c_str()) <= 0xFFFF;
}

// False means either that the line has ended or that the value is malformed; callers report both
// in the same way.
static bool ReadWord(const std::string& line, size_t& pos, std::string& word) {
    SkipBlanks(line, pos);
    return pos < line.size() && ReadValue(line, pos, word);
}

// On failure problem says why, and action may be partly filled, so a caller must not use it then.
// For example, "set 1000" fails with the target already stored, because set also needs a text.
bool ParseAction(const std::string& line, ScriptAction& action, std::string& problem) {
    struct Verb {
        const char* name;
        ActionKind kind;
        bool takesValue;
    };
    static const Verb kVerbs[] = {
        {"press", ActionKind::Press, false},  {"set", ActionKind::Set, true},
        {"check", ActionKind::Check, false},  {"uncheck", ActionKind::Uncheck, false},
        {"select", ActionKind::Select, true},
    };
    size_t pos = 0;
    std::string verb;
    if (!ReadWord(line, pos, verb)) {
        problem = "empty action";
        return false;
    }
    const Verb* found = nullptr;
    for (const Verb& candidate : kVerbs)
        if (EqualsNoCase(verb, candidate.name)) found = &candidate;
    if (!found) {
        problem = "unknown action \"" + verb + "\"";
        return false;
    }
    action = ScriptAction{found->kind, "", ""};
    if (!ReadWord(line, pos, action.target)) {
        problem = verb + " needs " + (found->kind == ActionKind::Press ? "a button" : "a control id");
        return false;
    }
    // Press may name its button by label, so its target is not checked here; the other verbs take
    // a numeric control id.
    if (found->kind != ActionKind::Press && !IsControlId(action.target)) {
        problem = "\"" + action.target + "\" is not a control id";
        return false;
    }
    if (found->takesValue && !ReadWord(line, pos, action.value)) {
        problem = verb + " needs a text after the control id";
        return false;
    }
    // Left-over words are refused, so a label with blanks must be quoted: "press OK now" fails at
    // "now".
    SkipBlanks(line, pos);
    if (pos < line.size()) {
        problem = "unexpected \"" + line.substr(pos) + "\"";
        return false;
    }
    return true;
}

// Fills rule from the line and returns false after recording one problem; the caller must then
// drop the rule, which may be half filled.
bool UiScript::ParseRuleHead(const std::string& line, int number, ScriptRule& rule) {
    size_t pos = 0;
    std::string word;
    ReadWord(line, pos, word);  // "on"
    if (!ReadWord(line, pos, word)) {
        m_problems.push_back({number, "\"on\" needs messagebox, dialog, window or any"});
        return false;
    }
    if (EqualsNoCase(word, "messagebox"))
        rule.target = RuleTarget::MessageBox;
    else if (EqualsNoCase(word, "dialog"))
        rule.target = RuleTarget::Dialog;
    else if (EqualsNoCase(word, "window"))
        rule.target = RuleTarget::Window;
    else if (EqualsNoCase(word, "any"))
        rule.target = RuleTarget::Any;
    else {
        m_problems.push_back({number, "unknown kind \"" + word + "\""});
        return false;
    }
    for (SkipBlanks(line, pos); pos < line.size(); SkipBlanks(line, pos)) {
        size_t equals = line.find('=', pos);
        std::string key = equals == std::string::npos ? line.substr(pos) : line.substr(pos, equals - pos);
        std::string value;
        // A key with a blank or a quote in it means that the "=" found belongs to a later word, as
        // in "foo caption=x", whose key would be "foo caption". pos moves past the "=" just when
        // the key is good, so the message quotes the line from the key or from the value.
        if (equals == std::string::npos || key.find_first_of(" \t\"") != std::string::npos ||
            !ReadValue(line, pos = equals + 1, value)) {
            m_problems.push_back({number, "expected key=value at \"" + line.substr(pos) + "\""});
            return false;
        }
        if (EqualsNoCase(key, "program"))
            rule.program = value;
        else if (EqualsNoCase(key, "caption"))
            rule.caption = value;
        else if (EqualsNoCase(key, "text"))
            rule.text = value;
        else if (EqualsNoCase(key, "class"))
            rule.className = value;
        else if (EqualsNoCase(key, "id") && IsControlId(value))
            rule.dialogId = std::atoi(value.c_str());
        else {
            m_problems.push_back({number, "unknown match \"" + key + "=" + value + "\""});
            return false;
        }
    }
    return true;
}

UiScript UiScript::Parse(const std::string& text, const std::string& path) {
    UiScript script;
    script.m_path = path;
    std::istringstream lines(text);
    std::string line;
    bool inBadRule = false;  // the actions of a rule whose head was refused are skipped
    // Blank lines and comments are counted as well, so the numbers agree with what an editor
    // shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t pos = 0;
        SkipBlanks(line, pos);
        if (pos == line.size() || line[pos] == '#') continue;
        std::string first;
        size_t after = pos;
        ReadValue(line, after, first);
        if (EqualsNoCase(first, "on")) {
            ScriptRule rule;
            rule.line = number;
            // Each head sets the flag anew, so a good one ends the skipping that a bad one began.
            // Without the flag, the actions of a refused rule would join the rule before it.
            inBadRule = !script.ParseRuleHead(line, number, rule);
            if (!inBadRule) script.m_rules.push_back(rule);
            continue;
        }
        if (inBadRule) continue;
        if (script.m_rules.empty()) {
            script.m_problems.push_back({number, "an action before the first \"on\" line"});
            continue;
        }
        ScriptAction action;
        std::string problem;
        if (ParseAction(line, action, problem))
            script.m_rules.back().actions.push_back(action);
        else
            script.m_problems.push_back({number, problem});
    }
    return script;
}

UiScript UiScript::FromEnvironment() {
    const char* path = std::getenv("W95_UI_SCRIPT");
    // Unset and empty both mean no script: no rules, no problems.
    if (!path || !*path) return UiScript();
    std::string text;
    int error = 0;
    if (!host::ReadWholeFile(path, text, error)) {
        UiScript script;
        script.m_path = path;
        script.m_problems.push_back({0, "cannot read the script"});
        return script;
    }
    return Parse(text, path);
}

// The result points into this script's own rules, so it is valid while the script lives and is
// unchanged; null means that no rule matches.
const ScriptRule* UiScript::Find(const ShownThing& shown) const {
    for (const ScriptRule& rule : m_rules) {
        // "any" covers boxes and dialogs but not windows, so a catch-all rule does not start
        // acting on ordinary windows.
        bool kindMatches =
            rule.target == RuleTarget::Any ? shown.kind != RuleTarget::Window : rule.target == shown.kind;
        if (!kindMatches) continue;
        // A negative dialogId means that the rule names no id. A rule with one matches dialogs
        // alone, so "on any id=101" passes every message box by.
        if (rule.dialogId >= 0 && (shown.kind != RuleTarget::Dialog || rule.dialogId != shown.dialogId)) continue;
        if (MatchesPattern(rule.program, shown.program) && MatchesPattern(rule.caption, shown.caption) &&
            MatchesPattern(rule.text, shown.text) && MatchesPattern(rule.className, shown.className))
            return &rule;
    }
    return nullptr;
}

}  // namespace w95::ui
