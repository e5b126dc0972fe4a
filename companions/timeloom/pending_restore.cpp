#include "pending_restore.h"

#include <cstdio>

#include "program_output.h"
#include "restore_failure.h"
#include "restore_turn.h"
#include "snapshot_manager.h"

// The run line would start the program at every start of Windows, for nothing.
static PENDING_RESTORE TakeOutLeftOverRunLine(CSnapshotManager& manager) {
    if (!manager.IsRunLineLeftOver()) return PENDING_RESTORE_NONE;
    // A restore of another copy writes its run line before its mark: it is let finish.
    CRestoreTurn turn;
    if (!turn.Take()) return PENDING_RESTORE_FAILED;
    if (!manager.ResetLeftOverRunLine()) return PENDING_RESTORE_NONE;
    std::puts(
        "Took Timeloom out of WIN.INI's run line: a registry restore was cut short before it began, so the "
        "registry was not restored. Restore it again if you still want it back.");
    return PENDING_RESTORE_ABANDONED;
}

PENDING_RESTORE FinishPendingRestore(CSnapshotManager& manager) {
    if (!manager.AreWeInRestartMode()) return TakeOutLeftOverRunLine(manager);
    CRestoreTurn turn;
    if (!turn.Take()) return PENDING_RESTORE_FAILED;
    // The copy that held the turn before may have finished it.
    if (!manager.AreWeInRestartMode()) return PENDING_RESTORE_NONE;
    if (!manager.RestoreSnapshotOnRestart()) {
        // The mark is gone all the same, so that the next start does not try again.
        ReportError("the restore that waited for the restart of Windows could not be finished (error %lu)%s",
                    static_cast<unsigned long>(manager.GetErrorCode()),
                    RestoreFailureReason(manager.GetErrorCode()).c_str());
        return PENDING_RESTORE_FAILED;
    }
    std::puts("Finished the restore that waited for the restart of Windows.");
    return PENDING_RESTORE_FINISHED;
}
