/*
 * Puts a question from the suite's message file to the user and reduces the answer to TRUE or
 * FALSE.
 */
#include "confirmation.h"

#include <string>

#include <win32/win32.h>

#include "MwCore32.h"
#include "program_output.h"
#include "snapshot_manager/resource_ids.h"
#include "suite_texts.h"

BOOL ConfirmWithUser(UINT uMessage, CONFIRM_BUTTONS buttons, BOOL bAssumeYes) {
    // Comes before the text is read, so that --yes works even when the message is missing.
    if (bAssumeYes) return TRUE;
    std::string strQuestion = ReadSuiteMessage(uMessage);
    if (strQuestion.empty()) {
        ReportError("message %u is missing from the suite's message file", uMessage);
        return FALSE;
    }
    MWMSGBOXPARAMS params = {};
    params.dwReserved2 = 1;
    params.dwReserved6 = 1;
    params.wReserved10 = 1;
    params.wReserved16 = 1;
    params.wKind = MW_BOX_KIND_CONFIRMATION;
    params.wButtonCount = 2;
    if (buttons == CONFIRM_PROCEED_CANCEL) {
        params.wButtonStyle = MW_BOX_BUTTONS_PROCEED;
        params.lpszButtons = "GTMB_PROCEED | GTMB_CANCEL";
    } else {
        params.wButtonStyle = MW_BOX_BUTTONS_OK;
        params.lpszButtons = "GTMB_OK | GTMB_CANCEL";
    }
    // Both button sets are judged by IDOK, Proceed included; every other result of the box counts
    // as a refusal.
    return MwSuiteMessageBox(nullptr, 0, QvxDll32Module(), strQuestion.c_str(),
                             MAKEINTRESOURCEA(IDS_QVX_CONFIRM_CAPTION), &params) == IDOK;
}
