// take: a snapshot of whatever tracked changed since the newest one, as the monitor
// takes it when Windows shuts down; with --new-group, one of everything that starts a
// new group, which needs no older backup.
#include <cstdio>

#include "commands.h"
#include "manager_failure.h"
#include "program_output.h"
#include "snapshot_browser.h"
#include "snapshot_lookup.h"
#include "snapshot_texts.h"

// The description of a snapshot taken to start a group anew.
static const char kNewGroupDescription[] = "New group: full copies of every file";

static DWORD NewestSnapshotID(const CSnapshotBrowser& browser) {
    const CSnapshot* pNewest = browser.NewestSnapshot();
    return pNewest ? pNewest->GetObjectID() : 0;
}

int TakeNewSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS&) {
    CSnapshotBrowser& browser = context.browser;
    DWORD dwNewestBefore = NewestSnapshotID(browser);
    if (!browser.TakeSnapshot(context.bNewGroup ? 1 : 0)) {
        ReportManagerFailure(browser, "no snapshot could be taken");
        return TIMELOOM_EXIT_FAILURE;
    }
    if (!ReadSnapshotList(browser)) return TIMELOOM_EXIT_FAILURE;
    // IDs only grow, so a new snapshot on top is the one just taken.
    if (NewestSnapshotID(browser) == dwNewestBefore) {
        std::puts("Nothing tracked changed since the newest snapshot; no snapshot was taken.");
        return TIMELOOM_EXIT_SUCCESS;
    }
    CSnapshot* pNewest = browser.NewestSnapshot();
    if (context.bNewGroup && !browser.ChangeDescription(pNewest, kNewGroupDescription))
        ReportManagerFailure(browser, "the new snapshot keeps the description the monitor gives");
    std::printf("Took snapshot %lu: %s\n", static_cast<unsigned long>(pNewest->GetObjectID()),
                DescriptionText(*pNewest).c_str());
    return TIMELOOM_EXIT_SUCCESS;
}
