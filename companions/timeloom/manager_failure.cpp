#include "manager_failure.h"

#include "program_output.h"
#include "snapshot_manager.h"

// Room for the longest message of the message file with its inserts.
constexpr UINT kFailureTextChars = 1024;

void ReportManagerFailure(CSnapshotManager& manager, const char* lpszWhat) {
    char szText[kFailureTextChars];
    const unsigned long ulError = manager.GetErrorCode();
    if (manager.GetErrorText(szText, sizeof szText))
        ReportError("%s: %s (error %lu)", lpszWhat, szText, ulError);
    else
        ReportError("%s (error %lu)", lpszWhat, ulError);
}
