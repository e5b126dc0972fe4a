// take: a snapshot of whatever tracked changed since the newest one, as the monitor
// takes it when Windows shuts down.
#include <cstdio>

#include "commands.h"
#include "program_output.h"
#include "snapshot_browser.h"
#include "snapshot_lookup.h"
#include "snapshot_texts.h"

int TakeNewSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS&) {
    CSnapshotBrowser& browser = context.browser;
    if (!browser.TakeSnapshot(0)) {
        ReportError("no snapshot could be taken (error %lu)", static_cast<unsigned long>(browser.GetErrorCode()));
        return TIMELOOM_EXIT_FAILURE;
    }
    if (!browser.GetLastTakenID()) {
        std::puts("Nothing tracked changed since the newest snapshot; no snapshot was taken.");
        return TIMELOOM_EXIT_SUCCESS;
    }
    // Another program may have taken one since: the snapshot reported is this one's.
    if (!ReadSnapshotList(browser)) return TIMELOOM_EXIT_FAILURE;
    const CSnapshot* pTaken = browser.FindVisibleSnapshot(browser.GetLastTakenID());
    std::printf("Took snapshot %lu: %s\n", static_cast<unsigned long>(browser.GetLastTakenID()),
                pTaken ? DescriptionText(*pTaken).c_str() : "");
    return TIMELOOM_EXIT_SUCCESS;
}
