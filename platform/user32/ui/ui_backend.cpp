/*
 * Finds a message box button by name and picks the backend that shows things to a person.
 */
#include "user32/ui/ui_backend.h"

#include <cstdlib>
#include <cstring>

#include "user32/ui/console.h"
#include "user32/ui/headless_backend.h"
#include "user32/ui/terminal_backend.h"
#include "user32/ui/ui_text.h"

namespace w95::ui {

int FindButton(const MessageBoxRequest& request, const std::string& name) {
    for (size_t i = 0; i < request.buttons.size(); ++i)
        if (SameLabel(request.buttons[i].label, name) || std::to_string(request.buttons[i].id) == name)
            return static_cast<int>(i);
    return -1;
}

Backend& CurrentBackend() {
    static HeadlessBackend headless;
    // Built after headless, which it is given to fall back on; any W95_UI value but exactly
    // "terminal" selects headless.
    static TerminalBackend terminal(StandardConsole(), headless);
    const char* choice = std::getenv("W95_UI");
    return choice && std::strcmp(choice, "terminal") == 0 ? static_cast<Backend&>(terminal) : headless;
}

}  // namespace w95::ui
