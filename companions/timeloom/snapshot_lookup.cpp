/*
 * Resolves the words of a command line to snapshots and components and reports each failure at the
 * place where it is found. A caller therefore only has to stop on null or FALSE, without a message
 * of its own. The snapshot list has to be read before a snapshot is looked up, and a snapshot's
 * components before one of them is.
 */
#include "snapshot_lookup.h"

#include <algorithm>

#include "command_line.h"
#include "component_names.h"
#include "manager_failure.h"
#include "program_output.h"
#include "snapshot_browser.h"

CSnapshot* FindNamedSnapshot(const CSnapshotBrowser& browser, const std::string& strWord, int& nExitCode) {
    DWORD dwObjectID = 0;
    if (!ParseNumber(strWord, dwObjectID)) {
        // ReportUsageError both tells the user and gives the exit code.
        nExitCode = ReportUsageError("'%s' is not a snapshot ID", strWord.c_str());
        return nullptr;
    }
    CSnapshot* pSnapshot = browser.FindVisibleSnapshot(dwObjectID);
    // A virtually deleted snapshot ends here too, with the same message as an ID that was never
    // given.
    if (!pSnapshot) {
        ReportError("there is no snapshot %lu (TIMELOOM list shows the snapshots)",
                    static_cast<unsigned long>(dwObjectID));
        nExitCode = TIMELOOM_EXIT_FAILURE;
    }
    return pSnapshot;
}

BOOL FindNamedSnapshots(const CSnapshotBrowser& browser, const std::vector<std::string>& words,
                        std::vector<CSnapshot*>& snapshots, int& nExitCode) {
    snapshots.clear();
    for (const std::string& strWord : words) {
        CSnapshot* pSnapshot = FindNamedSnapshot(browser, strWord, nExitCode);
        // The snapshots found so far stay in the vector, so its contents count only when the
        // answer is TRUE.
        if (!pSnapshot) return FALSE;
        // The words 3 1 3 give snapshots 3 and 1. Comparing pointers is enough, because the same
        // ID leads to the same object of the list.
        if (std::find(snapshots.begin(), snapshots.end(), pSnapshot) == snapshots.end()) snapshots.push_back(pSnapshot);
    }
    return TRUE;
}

BOOL ReadSnapshotComponents(CSnapshot& snapshot) {
    if (snapshot.ReadComponents()) return TRUE;
    ReportError("the files of snapshot %lu cannot be read (error %lu)",
                static_cast<unsigned long>(snapshot.GetObjectID()),
                static_cast<unsigned long>(snapshot.GetErrorCode()));
    return FALSE;
}

CSnapshotComponent* FindNamedComponent(CSnapshot& snapshot, const std::string& strName) {
    CSnapshotComponent* pComponent = FindComponentByName(snapshot, strName);
    if (!pComponent) {
        const unsigned long ulID = snapshot.GetObjectID();
        ReportError("snapshot %lu holds no file named %s (TIMELOOM show %lu lists them)", ulID, strName.c_str(), ulID);
    }
    return pComponent;
}

BOOL ReadSnapshotList(CSnapshotBrowser& browser) {
    if (browser.ReadVisibleSnapshots()) return TRUE;
    ReportManagerFailure(browser, "the snapshot list cannot be read");
    return FALSE;
}
