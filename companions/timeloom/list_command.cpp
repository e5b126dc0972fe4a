// list: the snapshots as the browser shows them, newest first.
#include <cstdio>

#include "commands.h"
#include "program_output.h"
#include "snapshot_browser.h"
#include "snapshot_texts.h"
#include "text_table.h"

int ListSnapshots(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS&) {
    const std::vector<CSnapshot*>& snapshots = context.browser.VisibleSnapshots();
    // An empty list is a success; without this test the heading would be printed alone.
    if (snapshots.empty()) {
        std::puts("There are no snapshots.");
        return TIMELOOM_EXIT_SUCCESS;
    }
    CTextTable table;
    // The heading is an ordinary first row, so its five cells must keep the order of the cells
    // added below. Snapshots are added in the order the browser gives them.
    table.AddRow({"ID", "Date", "Time", "Marks", "Description"});
    for (const CSnapshot* pSnapshot : snapshots)
        table.AddRow({std::to_string(pSnapshot->GetObjectID()), DateText(pSnapshot->GetDate()),
                      TimeText(pSnapshot->GetTime()), MarksText(*pSnapshot), DescriptionText(*pSnapshot)});
    table.Print(stdout);
    return TIMELOOM_EXIT_SUCCESS;
}
