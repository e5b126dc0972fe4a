// The start of the program: a restore that waits for a restart of Windows (WIN.INI's
// restart mark) is finished before anything else, whatever the program was started for.
// The run line starts it without a command for just that. A run line left by a restore
// cut short before it was marked pending is taken out, and the user is told.
#pragma once

class CSnapshotManager;

enum PENDING_RESTORE {
    PENDING_RESTORE_NONE,       // nothing waited, or another copy finished it meanwhile
    PENDING_RESTORE_FINISHED,   // this copy finished it, and said so
    PENDING_RESTORE_FAILED,     // it could not be finished; the user was told
    PENDING_RESTORE_ABANDONED,  // a restore that never began left the run line; it was taken out and the user told
};

// May not return: the rest of the restore can restart Windows again.
PENDING_RESTORE FinishPendingRestore(CSnapshotManager& manager);
