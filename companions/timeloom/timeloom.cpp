// TIMELOOM.EXE, the snapshot program, as a command line: it lists and shows the
// snapshots of the data directory, shows what changed, takes, preserves, describes,
// deletes and restores snapshots and sets how many are kept, with the snapshot browser's
// rules, refusals and questions, through QVXDLL32's snapshot manager. Every start first
// finishes a restore that waits for a restart of Windows.
#include <cstdio>
#include <string>

#include <win32/win32.h>

#include "command_line.h"
#include "commands.h"
#include "data_directory.h"
#include "pending_restore.h"
#include "program_output.h"
#include "snapshot_browser.h"
#include "snapshot_lookup.h"
#include "snapshot_manager/resource_ids.h"
#include "suite_texts.h"
#include "usage.h"

static const TIMELOOM_COMMAND* FindCommand(const std::string& strName) {
    for (const TIMELOOM_COMMAND* pCommand = g_timeloomCommands; pCommand->lpszName; ++pCommand)
        if (lstrcmpiA(pCommand->lpszName, strName.c_str()) == 0) return pCommand;
    return nullptr;
}

// The suite's own words for a data directory it cannot use, with the directory in them.
static void ReportInvalidDataDirectory(LPCSTR lpszDirectory) {
    std::string strText = ReadStringRow(QvxDll32Module(), IDS_QVX_INVALID_DATA_DIRECTORY);
    size_t nPlace = strText.find("%s");
    if (nPlace == std::string::npos)
        strText = std::string("the data directory '") + lpszDirectory + "' is invalid";
    else
        strText.replace(nPlace, 2, lpszDirectory);
    ReportError("%s", strText.c_str());
}

// pCommand null: started without a command, as WIN.INI's run line starts the program to
// finish a restore.
static int Run(const TIMELOOM_COMMAND* pCommand, const TIMELOOM_COMMAND_LINE& commandLine) {
    // Where QVXDLL32 finds it for the monitor: mendwell.ini's setting, or its own
    // directory's "Data" folder.
    char szDataDirectory[QVX_DATA_DIRECTORY_CHARS];
    LocateQuivaneDataDirectory(szDataDirectory);
    if (!szDataDirectory[0]) {
        ReportError("no data directory fits in %d characters", QVX_DATA_DIRECTORY_CHARS - 1);
        return TIMELOOM_EXIT_FAILURE;
    }
    CSnapshotBrowser browser(szDataDirectory);
    if (browser.GetErrorCode() != 0) {
        ReportInvalidDataDirectory(szDataDirectory);
        return TIMELOOM_EXIT_FAILURE;
    }
    PENDING_RESTORE pending = FinishPendingRestore(browser);
    if (pending == PENDING_RESTORE_FAILED) return TIMELOOM_EXIT_FAILURE;
    if (!pCommand) {
        if (pending == PENDING_RESTORE_FINISHED || pending == PENDING_RESTORE_ABANDONED) return TIMELOOM_EXIT_SUCCESS;
        PrintUsage(stderr);
        return TIMELOOM_EXIT_USAGE;
    }
    if (!ReadSnapshotList(browser)) return TIMELOOM_EXIT_FAILURE;
    TIMELOOM_CONTEXT context{browser, commandLine.bAssumeYes, commandLine.bNewGroup};
    return pCommand->pfnRun(context, commandLine.arguments);
}

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    TIMELOOM_COMMAND_LINE commandLine;
    std::string strBadOption;
    if (!ParseCommandLine(SplitCommandLine(lpCmdLine), commandLine, strBadOption))
        return ReportUsageError("unknown option '%s'", strBadOption.c_str());
    if (commandLine.bHelp) {
        PrintUsage(stdout);
        return TIMELOOM_EXIT_SUCCESS;
    }
    if (commandLine.strCommand.empty()) return Run(nullptr, commandLine);
    const TIMELOOM_COMMAND* pCommand = FindCommand(commandLine.strCommand);
    if (!pCommand) return ReportUsageError("unknown command '%s'", commandLine.strCommand.c_str());
    if (commandLine.bNewGroup && pCommand->pfnRun != TakeNewSnapshot)
        return ReportUsageError("--new-group goes with take only");
    size_t cArguments = commandLine.arguments.size();
    if (cArguments < pCommand->cMinArguments || cArguments > pCommand->cMaxArguments)
        return ReportUsageError("%s is used as: TIMELOOM %s%s%s", pCommand->lpszName, pCommand->lpszName,
                                *pCommand->lpszArguments ? " " : "", pCommand->lpszArguments);
    return Run(pCommand, commandLine);
}
