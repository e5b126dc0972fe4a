// The program's commands. Each takes the words after its name and answers the exit
// code; results go to standard output, failures to standard error (program_output.h).
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

class CSnapshotBrowser;

struct TIMELOOM_CONTEXT {
    CSnapshotBrowser& browser;  // its list read before the command runs
    BOOL bAssumeYes;            // --yes: every question is answered with OK
    BOOL bNewGroup;             // --new-group (take only): a new group with full copies
};

typedef std::vector<std::string> TIMELOOM_ARGUMENTS;
typedef int (*TIMELOOM_COMMAND_PROC)(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);

struct TIMELOOM_COMMAND {
    const char* lpszName;
    const char* lpszArguments;  // as the usage shows them
    const char* lpszSummary;
    size_t cMinArguments;
    size_t cMaxArguments;  // TIMELOOM_ANY_NUMBER: no limit
    TIMELOOM_COMMAND_PROC pfnRun;
};
#define TIMELOOM_ANY_NUMBER ((size_t)-1)

// The commands in the order the usage lists them, ended by an entry without a name.
extern const TIMELOOM_COMMAND g_timeloomCommands[];

int ListSnapshots(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
int ShowSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
int ShowChanges(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
int TakeNewSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
int PreserveSnapshots(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
int DescribeSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
int DeleteSnapshots(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
int KeepSnapshots(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
int RestoreFromSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments);
