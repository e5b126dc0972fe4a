// show ID: the components of a snapshot, as the browser's "Snapshot Components" list
// shows them, each compared with the file as it is now.
#include <cstdio>

#include "commands.h"
#include "component_names.h"
#include "program_output.h"
#include "snapshot_lookup.h"
#include "snapshot_browser.h"
#include "snapshot_component.h"
#include "snapshot_texts.h"
#include "text_table.h"

// A comparison that fails is told as such, where the browser would show the file as
// unchanged.
static std::string StateText(CSnapshotComponent& component) {
    if (component.GetFileExist() != 1) return "missing";
    component.CompareContents();
    switch (component.GetErrorCode()) {
    case COMP_CHANGED: return "differs";
    case COMP_UNCHANGED: return "unchanged";
    default: return "error " + std::to_string(component.GetErrorCode());
    }
}

static void PrintSnapshotLine(const CSnapshot& snapshot) {
    std::string strLine = "Snapshot " + std::to_string(snapshot.GetObjectID());
    for (const std::string& strPart :
         {DateText(snapshot.GetDate()), TimeText(snapshot.GetTime()), DescriptionText(snapshot)})
        if (!strPart.empty()) strLine += "  " + strPart;
    std::printf("%s\n\n", strLine.c_str());
}

int ShowSnapshot(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments) {
    int nExitCode = TIMELOOM_EXIT_SUCCESS;
    CSnapshot* pSnapshot = FindNamedSnapshot(context.browser, arguments[0], nExitCode);
    if (!pSnapshot) return nExitCode;
    if (!ReadSnapshotComponents(*pSnapshot)) return TIMELOOM_EXIT_FAILURE;
    PrintSnapshotLine(*pSnapshot);
    CTextTable table;
    table.AddRow({"Name", "Directory", "Date", "Time", "State"});
    DWORD dwPosition = 0;
    for (CSnapshotComponent* pComponent = pSnapshot->GetFirst(dwPosition); pComponent;
         pComponent = pSnapshot->GetNext(dwPosition)) {
        COMPONENT_NAME name = SplitComponentName(*pComponent);
        table.AddRow({name.strName, name.strDirectory, DateText(pComponent->GetDate()), TimeText(pComponent->GetTime()),
                      StateText(*pComponent)});
    }
    table.Print(stdout);
    return TIMELOOM_EXIT_SUCCESS;
}
