// describe ID TEXT: a new description for a snapshot; the words of the text are joined
// with single blanks, and the description keeps 60 characters of it.
#include <cstdio>

#include "commands.h"
#include "program_output.h"
#include "snapshot_browser.h"
#include "snapshot_lookup.h"
#include "snapshot_texts.h"

int DescribeSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments) {
    int nExitCode = TIMELOOM_EXIT_SUCCESS;
    CSnapshot* pSnapshot = FindNamedSnapshot(context.browser, arguments[0], nExitCode);
    if (!pSnapshot) return nExitCode;
    std::string strText;
    for (size_t i = 1; i < arguments.size(); ++i) strText += (i > 1 ? " " : "") + arguments[i];
    if (!context.browser.ChangeDescription(pSnapshot, strText.c_str())) {
        ReportError("the description of snapshot %lu cannot be changed (error %lu)",
                    static_cast<unsigned long>(pSnapshot->GetObjectID()),
                    static_cast<unsigned long>(context.browser.GetErrorCode()));
        return TIMELOOM_EXIT_FAILURE;
    }
    std::string strStored = DescriptionText(*pSnapshot);
    std::printf("Snapshot %lu is described \"%s\"%s.\n", static_cast<unsigned long>(pSnapshot->GetObjectID()),
                strStored.c_str(), strStored.size() < strText.size() ? ", cut to its first 60 characters" : "");
    return TIMELOOM_EXIT_SUCCESS;
}
