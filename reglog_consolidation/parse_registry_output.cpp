/*
 * Runs one consolidation from the exported entry point to its result code. ParseRegistryOutPut
 * sets up the shared call state; Consolidate checks the header and the file, allocates the
 * key-path buffer and lets a CRegLogParser walk the log. The index is written only if both the
 * walk and the status of the last grouped record are 1.
 */
#include <new>

#include <win32/kernel.h>
#include <win32/profile.h>

#include "call_state.h"
#include "change_log_format.h"
#include "hivler.h"
#include "log_file.h"
#include "reg_log_parser.h"

static DWORD Consolidate() {
    CRegLogParser* pParser = new (std::nothrow) CRegLogParser;
    if (!pParser) return HIVLER_OUT_OF_MEMORY;
    DWORD dwResult;
    // The size below is read from the disk, so cached changes must be there first.
    FlushLog();
    UINT nMaxPathLen = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_PATH_LEN, 0, g_hivlerCall.lpszLogFile);
    DWORD cbFile = LogFileSize();
    // No key path is longer than the log that holds it, whatever a damaged header claims.
    if (cbFile != INVALID_FILE_SIZE && nMaxPathLen > cbFile) nMaxPathLen = cbFile + 1;
    // Tested ahead of the size: a missing file also reads as 0 and so answers 3, not 7.
    if (nMaxPathLen == 0) {
        dwResult = HIVLER_MISSING_ENTRY;
    } else if (cbFile == INVALID_FILE_SIZE) {
        dwResult = HIVLER_CANNOT_OPEN;
    } else if (!(g_hivlerCall.pszKeyPath = new (std::nothrow) char[nMaxPathLen])) {
        dwResult = HIVLER_OUT_OF_MEMORY;
    } else {
        g_hivlerCall.cbKeyPath = nMaxPathLen;
        dwResult = pParser->Walk();
        if (dwResult == HIVLER_SUCCESS) {
            dwResult = pParser->GetStatus();
            if (dwResult == HIVLER_SUCCESS) pParser->WriteIndex();
        }
    }
    delete pParser;
    return dwResult;
}

extern "C" DWORD WINAPI ParseRegistryOutPut(LPCSTR lpszLogFile) {
    if (!lpszLogFile) return HIVLER_NULL_PATH;
    ClearHivlerCallState();
    g_hivlerCall.lpszLogFile = lpszLogFile;
    DWORD dwResult = Consolidate();
    // The caller copies the log with file functions next.
    FlushLog();
    // Must follow the flush, which still needs the path. pLastFound may point at a group that went
    // with the parser, so it is cleared too.
    ClearHivlerCallState();
    return dwResult;
}
