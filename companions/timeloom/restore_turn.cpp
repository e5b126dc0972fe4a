#include "restore_turn.h"

#include <win32/win32.h>

#include "program_output.h"

#define RESTORE_TURN_MUTEX "TimeloomRestoreTurn"
// Longer than a restore waits for the session to answer its restart of Windows.
#define RESTORE_TURN_WAIT_MS 180000

static BOOL ReportTurnUnavailable() {
    ReportError("the restore cannot begin: its turn cannot be taken (error %lu)",
                static_cast<unsigned long>(GetLastError()));
    return FALSE;
}

CRestoreTurn::~CRestoreTurn() {
    if (m_bHeld) ReleaseMutex(m_hTurn);
    if (m_hTurn) CloseHandle(m_hTurn);
}

BOOL CRestoreTurn::Take() {
    if (m_bHeld) return TRUE;
    if (!m_hTurn) m_hTurn = CreateMutexA(nullptr, FALSE, RESTORE_TURN_MUTEX);
    if (!m_hTurn) return ReportTurnUnavailable();
    // Abandoned: the copy that held the turn ended in the middle; this one goes on.
    DWORD dwResult = WaitForSingleObject(m_hTurn, RESTORE_TURN_WAIT_MS);
    if (dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED) {
        m_bHeld = TRUE;
        return TRUE;
    }
    if (dwResult != WAIT_TIMEOUT) return ReportTurnUnavailable();
    ReportError("another copy of Timeloom is still restoring; try again once it has finished");
    return FALSE;
}
