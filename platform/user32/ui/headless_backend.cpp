#include "user32/ui/headless_backend.h"

#include "user32/ui/dialog_run.h"
#include "user32/ui/ui_journal.h"
#include "user32/ui/ui_script.h"

namespace w95::ui {

static UiScript LoadScript() {
    UiScript script = UiScript::FromEnvironment();
    JournalScriptProblems(script);
    return script;
}

int HeadlessBackend::ShowMessageBox(const MessageBoxRequest& request) {
    UiScript script = LoadScript();
    const ScriptRule* rule = script.Find({RuleTarget::MessageBox, ProgramName(), 0, request.caption, request.text});
    size_t answer = request.defaultButton;
    std::string by = "default";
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
    if (const ScriptRule* rule = script.Find(run.AsShown())) {
        std::string by = RuleAnswerer(*rule);
        for (const ScriptAction& action : rule->actions) {
            if (dialog.Ended()) break;
            std::string problem;
            if (!run.Apply(action, by, problem)) JournalActionProblem(by, problem);
        }
    }
    run.Finish();
    run.Journal();
}

void HeadlessBackend::NoteModelessDialog(const DialogDriver& dialog) {
    JournalModelessDialog(DescribeDialog(dialog));
}

}  // namespace w95::ui
