// The UI script: any script parses into rules and problems, matching what is shown
// against its patterns ends quickly, and any line typed at the terminal's prompt reads
// as an action or a problem.
#include <fuzzer/FuzzedDataProvider.h>

#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "user32/ui/ui_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    w95::ui::ShownThing shown;
    shown.kind = static_cast<w95::ui::RuleTarget>(input.ConsumeIntegralInRange(0, 2));
    shown.program = input.ConsumeRandomLengthString(40);
    shown.caption = input.ConsumeRandomLengthString(80);
    shown.text = input.ConsumeRandomLengthString(200);
    shown.className = input.ConsumeRandomLengthString(40);
    shown.dialogId = input.ConsumeIntegral<int>();
    std::string text = input.ConsumeRemainingBytesAsString();
    w95::ui::UiScript script = w95::ui::UiScript::Parse(text, "fuzz.script");
    if (const w95::ui::ScriptRule* rule = script.Find(shown)) FUZZ_CHECK(rule->line > 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        w95::ui::ScriptAction action;
        std::string problem;
        FUZZ_CHECK(w95::ui::ParseAction(line, action, problem) || !problem.empty());
    }
    return 0;
}
