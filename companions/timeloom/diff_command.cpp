// diff ID NAME: the changes of one component of a snapshot, as its viewer lists them:
// the lines of a text or INI file, the keys and values of the registry's change log.
#include <cstdio>

#include "commands.h"
#include "component_names.h"
#include "program_output.h"
#include "registry_changes.h"
#include "snapshot_lookup.h"
#include "snapshot_browser.h"
#include "snapshot_engine/resource_ids.h"
#include "snapshot_manager/resource_ids.h"
#include "snapshot_texts.h"
#include "suite_texts.h"
#include "text_changes.h"

// Heads the output of both kinds of component; an empty date or time is left out together with its
// two blanks.
static void PrintComponentLine(const CSnapshotComponent& component) {
    std::string strLine = SplitComponentName(component).strName;
    for (const std::string& strPart : {DateText(component.GetDate()), TimeText(component.GetTime())})
        if (!strPart.empty()) strLine += "  " + strPart;
    std::printf("%s\n", strLine.c_str());
}

// Each mark is two characters wide, so that the text of all lines starts in the same column.
static const char* TextLineMark(DWORD dwKind) {
    switch (dwKind) {
    case TEXT_LINE_ADDED: return "+ ";
    case TEXT_LINE_REMOVED: return "- ";
    default: return "  ";
    }
}

static int PrintTextChanges(const CTextComponent& component) {
    CTextChanges changes(component);
    std::vector<TEXT_COMPARE_LINE> lines;
    if (!changes.ReadLines(lines)) {
        ReportError("the snapshot's copy of %s cannot be read (error %lu)", ComponentFileName(component).c_str(),
                    static_cast<unsigned long>(changes.GetErrorCode()));
        return TIMELOOM_EXIT_FAILURE;
    }
    // Printed only after the lines were read, so a failed read puts nothing on standard output.
    PrintComponentLine(component);
    if (!changes.ComparedWithCurrentFile()) std::puts("The file no longer exists; the lines the snapshot kept:");
    for (const TEXT_COMPARE_LINE& line : lines) {
        std::string strText = line.strText;
        // Drops the stored line end, since printf adds its own. For a line of nothing but line
        // ends find_last_not_of answers npos, npos + 1 wraps to 0, and the whole string is erased.
        strText.erase(strText.find_last_not_of("\r\n") + 1);
        std::printf("%s%s\n", TextLineMark(line.dwKind), strText.c_str());
    }
    return TIMELOOM_EXIT_SUCCESS;
}

// Deleted, created, or a value whose data changed; a key that only holds changes has
// no mark.
static const char* RegistryLineMark(const REGISTRY_CHANGE_LINE& line) {
    switch (line.dwChange) {
    case REGVIEW_CHANGE_DELETED: return "- ";
    case REGVIEW_CHANGE_CREATED: return "+ ";
    // Needs the data of both sides; a line with one side or neither gets blanks here.
    default: return line.oldData && line.newData ? "~ " : "  ";
    }
}

// What a value's data was and what it became, or either alone.
static std::string RegistryDataText(const REGISTRY_CHANGE_LINE& line) {
    if (line.oldData && line.newData) return *line.oldData + " -> " + *line.newData;
    // With neither side present the text is empty, and the value's line ends after the equals
    // sign.
    return line.oldData ? *line.oldData : line.newData.value_or("");
}

static std::string RegistryLineText(const REGISTRY_CHANGE_LINE& line) {
    if (line.dwKind == REGVIEW_KIND_KEY) return RegistryLineMark(line) + line.strName;
    // The parentheses build a std::string first, because the mark and the blanks are both char
    // pointers and cannot be added. A value Size changed from 1 to 2 reads "~     Size = 1 -> 2".
    return RegistryLineMark(line) + ("    " + line.strName) + " = " + RegistryDataText(line);
}

static int PrintRegistryChanges(const CRegistryComponent& component) {
    CRegistryChanges changes(component);
    std::vector<REGISTRY_CHANGE_LINE> lines;
    int nResult = changes.ReadLines(lines);
    // An unchanged registry is a result, not a failure: the suite's own sentence goes to standard
    // output.
    if (nResult == REGISTRY_CHANGES_NONE) {
        PrintComponentLine(component);
        std::printf("%s\n", ReadStringRow(QvComp32Module(), IDS_NO_REGISTRY_CHANGE).c_str());
        return TIMELOOM_EXIT_SUCCESS;
    }
    // Only a failure without any line stops here. One that broke off midway goes on, so that the
    // lines already read are printed before the error and the failure code.
    if (nResult == REGISTRY_CHANGES_FAILED && lines.empty()) {
        ReportError("the snapshot's registry changes cannot be read (error %lu)",
                    static_cast<unsigned long>(changes.GetErrorCode()));
        return TIMELOOM_EXIT_FAILURE;
    }
    PrintComponentLine(component);
    for (const REGISTRY_CHANGE_LINE& line : lines) std::printf("%s\n", RegistryLineText(line).c_str());
    if (nResult == REGISTRY_CHANGES_LISTED) return TIMELOOM_EXIT_SUCCESS;
    ReportError("the registry changes end here: the rest cannot be read (error %lu)",
                static_cast<unsigned long>(changes.GetErrorCode()));
    return TIMELOOM_EXIT_FAILURE;
}

// Narrows down from ID to snapshot to component and leaves at the first step that fails; only then
// does the component's type choose how its changes are printed.
int ShowChanges(TIMELOOM_CONTEXT& context, const TIMELOOM_ARGUMENTS& arguments) {
    int nExitCode = TIMELOOM_EXIT_SUCCESS;
    CSnapshot* pSnapshot = FindNamedSnapshot(context.browser, arguments[0], nExitCode);
    if (!pSnapshot) return nExitCode;
    // The component list has to be read before a name can be looked up in it.
    if (!ReadSnapshotComponents(*pSnapshot)) return TIMELOOM_EXIT_FAILURE;
    CSnapshotComponent* pComponent = FindNamedComponent(*pSnapshot, arguments[1]);
    if (!pComponent) return TIMELOOM_EXIT_FAILURE;
    if (pComponent->GetFileExist() != 1) {
        ReportError("%s", ReadStringRow(QvxDll32Module(), IDS_QVX_FILE_NOT_AVAILABLE).c_str());
        return TIMELOOM_EXIT_FAILURE;
    }
    // The object's runtime class decides, not its file name. A component that is neither registry
    // nor text falls through to the message below and ends in failure.
    if (const auto* pRegistry = dynamic_cast<const CRegistryComponent*>(pComponent))
        return PrintRegistryChanges(*pRegistry);
    if (const auto* pText = dynamic_cast<const CTextComponent*>(pComponent)) return PrintTextChanges(*pText);
    ReportError("%s", ReadStringRow(QvComp32Module(), IDS_CANNOT_VIEW_BINARY).c_str());
    return TIMELOOM_EXIT_FAILURE;
}
