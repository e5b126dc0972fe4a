// keep [N]: how many snapshots Timeloom keeps before each new one rolls the oldest
// unprotected one out, from 1 to the largest number the suite allows.
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "program_output.h"
#include "snapshot_browser.h"

static const char* Plural(DWORD dwCount) {
    return dwCount == 1 ? "" : "s";
}

int KeepSnapshots(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments) {
    CSnapshotBrowser& browser = context.browser;
    // A readable record never allows 0 snapshots, so 0 means it could not be read.
    DWORD dwMaximum = browser.GetMaxNoofSnapshots();
    if (!dwMaximum) {
        ReportError("the number of snapshots kept cannot be read (error %lu)",
                    static_cast<unsigned long>(browser.GetErrorCode()));
        return TIMELOOM_EXIT_FAILURE;
    }
    if (arguments.empty()) {
        DWORD dwKept = browser.GetNoofSnapshotsConfigured();
        std::printf("Timeloom keeps %lu snapshot%s (at most %lu).\n", static_cast<unsigned long>(dwKept),
                    Plural(dwKept), static_cast<unsigned long>(dwMaximum));
        return TIMELOOM_EXIT_SUCCESS;
    }
    DWORD dwCount = 0;
    if (!ParseNumber(arguments[0], dwCount) || dwCount < 1 || dwCount > dwMaximum)
        return ReportUsageError("keep takes a number from 1 to %lu, not '%s'", static_cast<unsigned long>(dwMaximum),
                                arguments[0].c_str());
    if (!browser.SetNoofSnapshotsToConfigure(dwCount)) {
        ReportError("the number of snapshots kept cannot be changed (error %lu)",
                    static_cast<unsigned long>(browser.GetErrorCode()));
        return TIMELOOM_EXIT_FAILURE;
    }
    std::printf("Timeloom now keeps %lu snapshot%s.\n", static_cast<unsigned long>(dwCount), Plural(dwCount));
    return TIMELOOM_EXIT_SUCCESS;
}
