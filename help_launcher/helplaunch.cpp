// HELPLAUNCH.EXE: opens the help topic its command line names with the Windows Help
// program. It shows nothing and always exits with 0.
#include <cstring>

#include <win32/win32.h>

#include "help_file_search.h"
#include "path_text.h"
#include "topic_reference.h"

// "winhelp -n", the context number, a blank and the path.
constexpr size_t kHelpCommandSize = sizeof("winhelp -n ") + 2 * MAX_PATH;

// The folder of the program's own file, without a trailing backslash.
static BOOL GetProgramDirectory(HINSTANCE hInstance, LPSTR lpProgramDir) {
    DWORD cch = GetModuleFileNameA(hInstance, lpProgramDir, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH) return FALSE;
    LPSTR lpBackslash = std::strrchr(lpProgramDir, '\\');
    if (!lpBackslash) return FALSE;
    *lpBackslash = '\0';
    return TRUE;
}

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
    char szProgramDir[MAX_PATH];
    HELP_TOPIC topic;
    if (!GetProgramDirectory(hInstance, szProgramDir) || !ParseTopicReference(lpCmdLine, &topic)) return 0;

    // A file found nowhere is still offered to the help program, beside this one.
    char szHelpPath[MAX_PATH];
    if (!FindHelpFile(szProgramDir, topic.szHelpFile, szHelpPath) &&
        !JoinPath(szHelpPath, {szProgramDir, "\\", topic.szHelpFile}))
        return 0;

    char szCommand[kHelpCommandSize];
    wsprintfA(szCommand, "winhelp -n%s %s", topic.szContext, szHelpPath);
    WinExec(szCommand, SW_SHOWNORMAL);
    return 0;
}
