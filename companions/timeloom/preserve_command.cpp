// preserve ID...: switches the preserved mark of each snapshot, as the browser's
// Preserve button does for each selected one.
#include <cstdio>

#include "commands.h"
#include "program_output.h"
#include "snapshot_browser.h"
#include "snapshot_lookup.h"

int PreserveSnapshots(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments) {
    int nExitCode = TIMELOOM_EXIT_SUCCESS;
    std::vector<CSnapshot*> snapshots;
    // Every ID is looked up before the first mark is switched, so a failed lookup leaves all marks
    // as they were.
    if (!FindNamedSnapshots(context.browser, arguments, snapshots, nExitCode)) return nExitCode;
    for (CSnapshot* pSnapshot : snapshots) {
        const unsigned long ulID = pSnapshot->GetObjectID();
        // The call names no wanted state, so the mark is read back afterwards to tell which way it
        // went.
        if (!context.browser.PreserveSnapshot(pSnapshot, pSnapshot->GetObjectID())) {
            ReportError("the preserved mark of snapshot %lu cannot be changed (error %lu)", ulID,
                        static_cast<unsigned long>(context.browser.GetErrorCode()));
            // The loop goes on with the remaining snapshots; later successes do not reset the
            // code.
            nExitCode = TIMELOOM_EXIT_FAILURE;
        } else if (pSnapshot->GetPreserved()) {
            std::printf("Snapshot %lu is preserved.\n", ulID);
        } else {
            std::printf("Snapshot %lu is no longer preserved.\n", ulID);
        }
    }
    return nExitCode;
}
