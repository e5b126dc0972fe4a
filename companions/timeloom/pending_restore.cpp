#include "pending_restore.h"

#include <cstdio>

#include "program_output.h"
#include "restore_turn.h"
#include "snapshot_manager.h"

PENDING_RESTORE FinishPendingRestore(CSnapshotManager& manager) {
    if (!manager.AreWeInRestartMode()) return PENDING_RESTORE_NONE;
    CRestoreTurn turn;
    if (!turn.Take()) return PENDING_RESTORE_FAILED;
    // The copy that held the turn before may have finished it.
    if (!manager.AreWeInRestartMode()) return PENDING_RESTORE_NONE;
    if (!manager.RestoreSnapshotOnRestart()) {
        // The mark is gone all the same, so that the next start does not try again.
        ReportError("the restore that waited for the restart of Windows could not be finished (error %lu)",
                    static_cast<unsigned long>(manager.GetErrorCode()));
        return PENDING_RESTORE_FAILED;
    }
    std::puts("Finished the restore that waited for the restart of Windows.");
    return PENDING_RESTORE_FINISHED;
}
