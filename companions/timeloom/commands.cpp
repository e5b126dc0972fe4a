/*
 * Ties each command word to its usage texts, its argument limits and the function that runs it.
 * Handlers such as ShowChanges index their arguments without checking the count, so the limits
 * must be applied before pfnRun is called and must cover what the handler reads.
 */
#include "commands.h"

// New rows go before the null one, which ends the table.
const TIMELOOM_COMMAND g_timeloomCommands[] = {
    {"list", "", "the snapshots, newest first: ID, date, time, marks, description", 0, 0, ListSnapshots},
    {"show", "ID", "the files of a snapshot, each compared with the file now", 1, 1, ShowSnapshot},
    {"diff", "ID NAME", "what changed in one file of a snapshot, or in the registry", 2, 2, ShowChanges},
    {"take", "[--new-group]", "take a snapshot of what changed since the newest one", 0, 0, TakeNewSnapshot},
    {"preserve", "ID...", "switch the preserved mark of each snapshot on or off", 1, TIMELOOM_ANY_NUMBER,
     PreserveSnapshots},
    {"describe", "ID TEXT", "give a snapshot a new description (60 characters at most)", 2, TIMELOOM_ANY_NUMBER,
     DescribeSnapshot},
    {"delete", "ID...", "delete snapshots, after asking; not the newest nor preserved ones", 1, TIMELOOM_ANY_NUMBER,
     DeleteSnapshots},
    {"keep", "[N]", "show, or set, how many snapshots are kept", 0, 1, KeepSnapshots},
    {"restore", "ID [NAME]", "put a snapshot back, or one of its files (asks, restarts Windows)", 1, 2,
     RestoreFromSnapshot},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};
