/*
 * Answers message boxes, dialogs and windows from a script, with no person involved. What is shown
 * is described, matched against the rules, and the actions of the rule found are carried out in
 * order. A message box has no driver, so its rule only selects a button index, while dialogs and
 * windows share RunActions. A dialog is journaled after its end, when the answer is known, but a
 * window before its actions.
 */
#include "user32/ui/headless_backend.h"

#include "user32/ui/dialog_run.h"
#include "user32/ui/shown_window.h"
#include "user32/ui/ui_journal.h"
#include "user32/ui/ui_script.h"

namespace w95::ui {

// Runs anew for each box, dialog or window, so script problems are journaled ahead of the thing
// being answered.
static UiScript LoadScript() {
    UiScript script = UiScript::FromEnvironment();
    JournalScriptProblems(script);
    return script;
}

// Carries out the rule's actions in order until the window has gone; each that cannot be
// done is journaled.
template <class Apply>
static void RunActions(const ScriptRule& rule, const WindowDriver& window, Apply apply) {
    std::string by = RuleAnswerer(rule);
    for (const ScriptAction& action : rule.actions) {
        if (window.Ended()) break;
        std::string problem;
        if (!apply(action, by, problem)) JournalActionProblem(by, problem);
    }
}

int HeadlessBackend::ShowMessageBox(const MessageBoxRequest& request) {
    UiScript script = LoadScript();
    const ScriptRule* rule = script.Find({RuleTarget::MessageBox, ProgramName(), 0, request.caption, request.text, ""});
    // Stands unless an action names a button; it has to be a valid index into the request's
    // buttons.
    size_t answer = request.defaultButton;
    std::string by = "default";
    // Without a rule the loop has nothing to run over. Actions that fail are journaled and passed
    // over until the first press that names a button.
    for (const ScriptAction& action : rule ? rule->actions : std::vector<ScriptAction>()) {
        int chosen = action.kind == ActionKind::Press ? FindButton(request, action.target) : -1;
        if (chosen >= 0) {
            answer = static_cast<size_t>(chosen);
            by = RuleAnswerer(*rule);
            break;
        }
        JournalActionProblem(RuleAnswerer(*rule), action.kind == ActionKind::Press
                                                      ? "no button \"" + action.target + "\" to press"
                                                      : "a message box can only be pressed");
    }
    JournalMessageBox(request, answer, by);
    return request.buttons[answer].id;
}

void HeadlessBackend::RunModalDialog(DialogDriver& dialog) {
    UiScript script = LoadScript();
    DialogRun run(dialog);
    if (const ScriptRule* rule = script.Find(run.AsShown()))
        RunActions(*rule, dialog, [&](const ScriptAction& action, const std::string& by, std::string& problem) {
            return run.Apply(action, by, problem);
        });
    run.Finish();
    run.Journal();
}

void HeadlessBackend::NoteModelessDialog(const DialogDriver& dialog) {
    JournalModelessDialog(DescribeDialog(dialog));
}

void HeadlessBackend::WindowShown(WindowDriver& window) {
    UiScript script = LoadScript();
    WindowView view = DescribeWindow(window);
    JournalWindow(view);
    if (const ScriptRule* rule = script.Find(AsShownWindow(view)))
        RunActions(*rule, window, [&](const ScriptAction& action, const std::string&, std::string& problem) {
            std::string pressed;
            return CarryOut(window, action, problem, pressed);
        });
}

}  // namespace w95::ui
