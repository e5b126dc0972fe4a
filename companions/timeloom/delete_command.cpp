// delete ID...: deletes snapshots with the snapshot browser's refusals and question.
// The newest snapshot is never deleted, since the next snapshot is compared with it;
// nor is a preserved one. A single preserved snapshot is refused before the question;
// among several, the others are deleted and each preserved one is refused.
#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "confirmation.h"
#include "program_output.h"
#include "snapshot_browser.h"
#include "snapshot_lookup.h"
#include "suite_texts.h"

// The reason from the message file, or a short one when the file lacks it.
static void ReportRefusal(const CSnapshot& snapshot, UINT uMessage, const char* lpszFallback) {
    std::string strReason = ReadSuiteMessage(uMessage);
    ReportError("snapshot %lu: %s", static_cast<unsigned long>(snapshot.GetObjectID()),
                strReason.empty() ? lpszFallback : strReason.c_str());
}

static void ReportPreserved(const CSnapshot& snapshot) {
    ReportRefusal(snapshot, MSG_PRESERVED_NOT_DELETABLE, "a preserved snapshot cannot be deleted");
}

int DeleteSnapshots(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments) {
    CSnapshotBrowser& browser = context.browser;
    int nExitCode = TIMELOOM_EXIT_SUCCESS;
    std::vector<CSnapshot*> snapshots;
    if (!FindNamedSnapshots(browser, arguments, snapshots, nExitCode)) return nExitCode;
    CSnapshot* pNewest = browser.NewestSnapshot();
    if (std::find(snapshots.begin(), snapshots.end(), pNewest) != snapshots.end()) {
        ReportRefusal(*pNewest, MSG_NEWEST_NOT_DELETABLE, "the newest snapshot cannot be deleted");
        return TIMELOOM_EXIT_FAILURE;
    }
    if (snapshots.size() == 1 && snapshots.front()->GetPreserved()) {
        ReportPreserved(*snapshots.front());
        return TIMELOOM_EXIT_FAILURE;
    }
    if (!ConfirmWithUser(MSG_CONFIRM_DELETE, CONFIRM_OK_CANCEL, context.bAssumeYes)) {
        ReportError("nothing was deleted");
        return TIMELOOM_EXIT_FAILURE;
    }
    for (CSnapshot* pSnapshot : snapshots) {
        const unsigned long ulID = pSnapshot->GetObjectID();
        if (pSnapshot->GetPreserved()) {
            ReportPreserved(*pSnapshot);
            nExitCode = TIMELOOM_EXIT_FAILURE;
        } else if (!browser.DeleteSnapshot(pSnapshot)) {
            ReportError("snapshot %lu could not be deleted (error %lu)", ulID,
                        static_cast<unsigned long>(browser.GetErrorCode()));
            nExitCode = TIMELOOM_EXIT_FAILURE;
        } else {
            std::printf("Deleted snapshot %lu.\n", ulID);
        }
    }
    return nExitCode;
}
