// take: a snapshot of whatever tracked changed since the newest one, as the monitor
// takes it when Windows shuts down; with --new-group, one of everything that starts a
// new group, which needs no older backup.
#include <cstdio>

#include "commands.h"
#include "manager_failure.h"
#include "monitor/win16_lock.h"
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

// What changes the list happens inside the Win16 lock, as the monitor takes its snapshot
// and writes the registry change log there: two takes take turns, none takes the log
// while it is being written, and the list read before and after is this take's alone.
// FALSE after telling the user; *ppTaken is the snapshot taken, null when none was due.
static BOOL TakeInsideLock(CSnapshotBrowser& browser, BOOL bNewGroup, CSnapshot** ppTaken) {
    *ppTaken = nullptr;
    if (!ReadSnapshotList(browser)) return FALSE;
    const DWORD dwNewestBefore = NewestSnapshotID(browser);
    if (!browser.TakeSnapshot(bNewGroup ? 1 : 0)) {
        ReportManagerFailure(browser, "no snapshot could be taken");
        return FALSE;
    }
    if (!ReadSnapshotList(browser)) return FALSE;
    // IDs only grow, so a new snapshot on top is the one just taken.
    if (NewestSnapshotID(browser) == dwNewestBefore) return TRUE;
    *ppTaken = browser.NewestSnapshot();
    if (bNewGroup && !browser.ChangeDescription(*ppTaken, kNewGroupDescription))
        ReportManagerFailure(browser, "the new snapshot's description cannot be changed");
    return TRUE;
}

int TakeNewSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS&) {
    CSnapshot* pTaken = nullptr;
    CWin16Lock win16Lock;
    win16Lock.Enter();
    BOOL bDone = TakeInsideLock(context.browser, context.bNewGroup, &pTaken);
    win16Lock.Leave();
    if (!bDone) return TIMELOOM_EXIT_FAILURE;
    if (!pTaken) {
        std::puts("Nothing tracked changed since the newest snapshot; no snapshot was taken.");
        return TIMELOOM_EXIT_SUCCESS;
    }
    std::printf("Took snapshot %lu: %s\n", static_cast<unsigned long>(pTaken->GetObjectID()),
                DescriptionText(*pTaken).c_str());
    return TIMELOOM_EXIT_SUCCESS;
}
