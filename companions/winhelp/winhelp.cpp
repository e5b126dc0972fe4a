// WINHELP.EXE, a stand-in for the Windows Help program: instead of opening the topic
// it records in the UI journal which topic of which file it was asked for, and the
// command line as it came.
#include <win32/win32.h>

#include "help_request.h"
#include "user32/ui/ui_journal.h"

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    std::string commandLine = lpCmdLine ? lpCmdLine : "";
    w95::winhelp::HelpRequest request = w95::winhelp::ParseHelpCommandLine(commandLine);
    w95::ui::WriteJournal(w95::ui::JournalLine("WinHelp")
                              .Text("command", commandLine)
                              .Text("file", request.file)
                              .Text("topic", request.topic));
    return 0;
}
