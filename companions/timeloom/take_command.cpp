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

// What changes the list happens inside the Win16 lock, as the monitor takes its snapshot
// and writes the registry change log there: two takes take turns, and none takes the log
// while it is being written. FALSE after telling the user; *pdwTaken is the ID of the
// snapshot taken, 0 when none was due.
static BOOL TakeInsideLock(CSnapshotBrowser& browser, BOOL bNewGroup, DWORD* pdwTaken) {
    *pdwTaken = 0;
    if (!browser.TakeSnapshot(bNewGroup ? 1 : 0)) {
        ReportManagerFailure(browser, "no snapshot could be taken");
        return FALSE;
    }
    *pdwTaken = browser.GetLastTakenID();
    if (!*pdwTaken || !bNewGroup) return TRUE;
    if (!ReadSnapshotList(browser)) return FALSE;
    CSnapshot* pTaken = browser.FindVisibleSnapshot(*pdwTaken);
    if (!pTaken || !browser.ChangeDescription(pTaken, kNewGroupDescription))
        ReportManagerFailure(browser, "the new snapshot's description cannot be changed");
    return TRUE;
}

int TakeNewSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS&) {
    CSnapshotBrowser& browser = context.browser;
    DWORD dwTaken = 0;
    CWin16Lock win16Lock;
    win16Lock.Enter();
    BOOL bDone = TakeInsideLock(browser, context.bNewGroup, &dwTaken);
    win16Lock.Leave();
    if (!bDone) return TIMELOOM_EXIT_FAILURE;
    if (!dwTaken) {
        std::puts("Nothing tracked changed since the newest snapshot; no snapshot was taken.");
        return TIMELOOM_EXIT_SUCCESS;
    }
    // Another program may have taken one since: the snapshot reported is this one's.
    if (!ReadSnapshotList(browser)) return TIMELOOM_EXIT_FAILURE;
    const CSnapshot* pTaken = browser.FindVisibleSnapshot(dwTaken);
    std::printf("Took snapshot %lu: %s\n", static_cast<unsigned long>(dwTaken),
                pTaken ? DescriptionText(*pTaken).c_str() : "");
    return TIMELOOM_EXIT_SUCCESS;
}
