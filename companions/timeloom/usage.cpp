/*
 * Puts the help page together from two fixed texts and the command table. PrintUsage writes the
 * introduction, one line for each entry of g_timeloomCommands, and then the details, to the stream
 * the caller passes. The command lines follow the table, but the options, marks and exit codes are
 * plain prose here and have to be changed by hand when the behaviour they describe changes.
 */
#include "usage.h"

#include <string>

#include "commands.h"

static const char kIntroduction[] =
    "usage: TIMELOOM [--yes] COMMAND [ARGUMENTS...]\n"
    "\n"
    "Timeloom keeps snapshots of the files that decide how Windows starts and runs, and\n"
    "of the registry, in the data directory (mendwell.ini [Notifications] Log File Dir,\n"
    "else the Data folder of the program directory).\n"
    "\n"
    "Commands:\n";

static const char kDetails[] =
    "\n"
    "Options:\n"
    "  --yes, -y          answer every question with OK\n"
    "  --new-group        with take: start a new group of snapshots, with full copies of\n"
    "                     every file and of the registry, whatever changed\n"
    "  --help, -h         show this text\n"
    "  --                 take every word after it as an argument\n"
    "\n"
    "list marks: P preserved (its group is never rolled out), G starts a group.\n"
    "take compares every tracked file with the newest snapshot. When the backup of a\n"
    "file is missing, no snapshot can be taken until take --new-group starts a group\n"
    "that no longer needs the lost backup; take says which file and snapshot lost it.\n"
    "show states: unchanged, differs (from the file now), missing (when the snapshot\n"
    "was taken). NAME is a name that show lists, or the file's full path.\n"
    "diff lines of a file: \"  \" the same, \"+ \" added since, \"- \" removed since; of the\n"
    "registry: keys, with their values indented below them, \"+ \" created, \"- \" deleted,\n"
    "\"~ \" changed from the old data to the new.\n"
    "restore ID puts every file of the snapshot back at once, without a question.\n"
    "restore ID NAME asks first, puts that file back and restarts Windows. The registry\n"
    "comes back from its group's full copies, which restarts Windows at once; TIMELOOM,\n"
    "started by WIN.INI's run line, then replays the group's later changes. A restore\n"
    "waiting for that restart is finished first whenever TIMELOOM starts; started\n"
    "without a command, TIMELOOM only finishes it.\n"
    "\n"
    "Exit codes: 0 done, 1 refused, cancelled or failed, 2 a wrong command line.\n";

// The loop stops at the entry whose lpszName is null, so the table must end with one. An entry
// before it needs a real string for its arguments too, "" when it takes none, because the text is
// appended without a check.
void PrintUsage(std::FILE* pOutput) {
    std::fputs(kIntroduction, pOutput);
    for (const TIMELOOM_COMMAND* pCommand = g_timeloomCommands; pCommand->lpszName; ++pCommand) {
        // Name and arguments are joined first so that the padding covers both. Two spaces, 17
        // characters and two more put a summary in column 22; a longer call is not cut and pushes
        // its own summary to the right.
        std::string strCall = std::string(pCommand->lpszName) + " " + pCommand->lpszArguments;
        std::fprintf(pOutput, "  %-17s  %s\n", strCall.c_str(), pCommand->lpszSummary);
    }
    std::fputs(kDetails, pOutput);
}
