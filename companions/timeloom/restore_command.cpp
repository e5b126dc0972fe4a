// restore ID [NAME]: puts a snapshot back, or one of its files, as the snapshot browser
// does. The whole snapshot is put back without a question (the browser's restore
// button); one file after message 105, and then Windows restarts, as the browser's
// components dialog does, so that the restored file takes effect. A file the snapshot
// did not find has nothing to put back and is refused with message 107. Where the
// registry is restored from the group's full copies, QVXDLL32 restarts Windows itself
// and the program started by the run line afterwards finishes the restore.
#include <cstdio>

#include <win32/win32.h>

#include "MwCore32.h"
#include "commands.h"
#include "component_names.h"
#include "confirmation.h"
#include "program_output.h"
#include "restore_failure.h"
#include "restore_turn.h"
#include "snapshot_browser.h"
#include "snapshot_component.h"
#include "snapshot_lookup.h"
#include "snapshot_manager/resource_ids.h"
#include "suite_texts.h"

// How long the notice stays before Windows restarts, as in the components dialog.
#define RESTORE_NOTICE_MS 2000

static int RestoreWholeSnapshot(CSnapshotBrowser& browser, CSnapshot& snapshot) {
    CRestoreTurn turn;
    if (!turn.Take()) return TIMELOOM_EXIT_FAILURE;
    const unsigned long ulID = snapshot.GetObjectID();
    if (!browser.RestoreSnapshot(&snapshot)) {
        ReportError("snapshot %lu was not restored completely (error %lu)%s", ulID,
                    static_cast<unsigned long>(browser.GetErrorCode()),
                    RestoreFailureReason(browser.GetErrorCode()).c_str());
        return TIMELOOM_EXIT_FAILURE;
    }
    std::printf("Restored snapshot %lu.\n", ulID);
    return TIMELOOM_EXIT_SUCCESS;
}

static void RefuseMissingFile(const std::string& strFile) {
    std::string strReason = ReadSuiteMessage(MSG_FILE_DID_NOT_EXIST);
    ReportError("%s: %s", strFile.c_str(),
                strReason.empty() ? "the file did not exist when the snapshot was taken" : strReason.c_str());
}

// The notice of row 17, a moment to read it, then a forced restart.
static void RestartWindowsAfterRestore() {
    HWND hwndNotice = MwShowNotice(nullptr, QvxDll32Module(), IDS_QVX_RESTORE_FINISHED);
    SleepEx(RESTORE_NOTICE_MS, TRUE);
    if (hwndNotice) MwCloseNotice(hwndNotice);
    if (!ExitWindowsEx(EWX_SHUTDOWN | EWX_REBOOT | EWX_FORCE, 0))
        ReportError("Windows could not be restarted (error %lu); restart it for the restored file to take effect",
                    static_cast<unsigned long>(GetLastError()));
}

static int RestoreOneComponent(TIMELOOM_CONTEXT& context, CSnapshot& snapshot, const std::string& strName) {
    if (!ReadSnapshotComponents(snapshot)) return TIMELOOM_EXIT_FAILURE;
    CSnapshotComponent* pComponent = FindNamedComponent(snapshot, strName);
    if (!pComponent) return TIMELOOM_EXIT_FAILURE;
    const std::string strFile = SplitComponentName(*pComponent).strName;
    if (pComponent->GetFileExist() != 1) {
        RefuseMissingFile(strFile);
        return TIMELOOM_EXIT_FAILURE;
    }
    if (!ConfirmWithUser(MSG_CONFIRM_RESTORE_COMPONENT, CONFIRM_PROCEED_CANCEL, context.bAssumeYes)) {
        ReportError("nothing was restored");
        return TIMELOOM_EXIT_FAILURE;
    }
    CRestoreTurn turn;
    if (!turn.Take()) return TIMELOOM_EXIT_FAILURE;
    const unsigned long ulID = snapshot.GetObjectID();
    if (!context.browser.RestoreComponent(&snapshot, pComponent)) {
        ReportError("%s of snapshot %lu was not restored (error %lu)%s", strFile.c_str(), ulID,
                    static_cast<unsigned long>(context.browser.GetErrorCode()),
                    RestoreFailureReason(context.browser.GetErrorCode()).c_str());
        return TIMELOOM_EXIT_FAILURE;
    }
    std::printf("Restored %s of snapshot %lu.\n", strFile.c_str(), ulID);
    // The restart may end this program before it exits.
    std::fflush(stdout);
    RestartWindowsAfterRestore();
    return TIMELOOM_EXIT_SUCCESS;
}

int RestoreFromSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments) {
    int nExitCode = TIMELOOM_EXIT_SUCCESS;
    CSnapshot* pSnapshot = FindNamedSnapshot(context.browser, arguments[0], nExitCode);
    if (!pSnapshot) return nExitCode;
    if (arguments.size() == 2) return RestoreOneComponent(context, *pSnapshot, arguments[1]);
    return RestoreWholeSnapshot(context.browser, *pSnapshot);
}
