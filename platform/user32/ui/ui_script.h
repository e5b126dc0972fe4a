// The rules of a UI script (W95_UI_SCRIPT): which message box, dialog or window a rule
// matches and what a person would do there. The format is described in README.md.
#pragma once
#include <string>
#include <vector>

namespace w95::ui {

enum class ActionKind { Press, Set, Check, Uncheck, Select };

struct ScriptAction {
    ActionKind kind = ActionKind::Press;
    std::string target;  // Press: a button's label or id; the others: a control id
    std::string value;   // Set: the new text; Select: the list item
};

// A control id as a script writes it: decimal, 0 to 65535.
bool IsControlId(const std::string& text);

// One action as written in a script or typed at the terminal's prompt.
bool ParseAction(const std::string& line, ScriptAction& action, std::string& problem);

// "any" stands for a message box or a dialog: windows are matched only by rules that
// name them, so that the scripts written before windows were shown keep their meaning.
enum class RuleTarget { MessageBox, Dialog, Window, Any };

struct ScriptRule {
    int line = 0;  // where the rule starts in its file
    RuleTarget target = RuleTarget::Any;
    std::string program = "*";  // patterns, matched without regard to case
    std::string caption = "*";
    std::string text = "*";
    std::string className = "*";
    int dialogId = -1;  // a dialog resource id, or -1 for any
    std::vector<ScriptAction> actions;
};

struct ScriptProblem {
    int line = 0;
    std::string text;
};

// What is shown, as the rules match it.
struct ShownThing {
    RuleTarget kind = RuleTarget::MessageBox;
    std::string program;
    int dialogId = 0;
    std::string caption;
    std::string text;
    std::string className;  // a dialog's or window's class; empty for a message box
};

class UiScript {
public:
    static UiScript Parse(const std::string& text, const std::string& path = "");
    // The script W95_UI_SCRIPT names (a host path); empty when it is unset. A file that
    // cannot be read gives an empty script with one problem.
    static UiScript FromEnvironment();

    // The first rule, in file order, that matches.
    const ScriptRule* Find(const ShownThing& shown) const;

    const std::string& Path() const { return m_path; }
    const std::vector<ScriptRule>& Rules() const { return m_rules; }
    const std::vector<ScriptProblem>& Problems() const { return m_problems; }

private:
    bool ParseRuleHead(const std::string& line, int number, ScriptRule& rule);

    std::string m_path;
    std::vector<ScriptRule> m_rules;
    std::vector<ScriptProblem> m_problems;
};

}  // namespace w95::ui
