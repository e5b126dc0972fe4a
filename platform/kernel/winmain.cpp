// The startup code of a program: attaches its DLLs, then calls WinMain with the command
// line after the program name, as the C runtime of Windows does.
#include <win32/kernel.h>
#include "kernel/modules.h"

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);

static LPSTR ArgumentsOf(LPSTR line) {
    bool quoted = false;
    for (; *line && (quoted || (*line != ' ' && *line != '\t')); ++line)
        if (*line == '"') quoted = !quoted;
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

int main() {
    if (!w95::AttachNewModules()) return 1;
    return WinMain(GetModuleHandleA(nullptr), nullptr, ArgumentsOf(GetCommandLineA()), 1);
}
