// CRestoreTurn: one copy of the program at a time works a restore's restart list off.
// Two copies working QVRSTART.DAT together would each remove a record and restore the
// one the other removed, so that one change of the registry came back twice and the next
// never. A copy started by the run line while the user starts another, or a restore
// started while one is being finished, waits for its turn.
//
// The turn is a named mutex of the machine, owned by the thread that took it. It goes
// with its process, also when a restart of Windows ends it: the next copy then finds it
// abandoned and takes it, and the restart list says what is left to do.
#pragma once
#include <win32/types.h>

class CRestoreTurn {
public:
    CRestoreTurn() = default;
    ~CRestoreTurn();
    CRestoreTurn(const CRestoreTurn&) = delete;
    CRestoreTurn& operator=(const CRestoreTurn&) = delete;

    // Waits while another copy holds the turn, then takes it. FALSE, after telling the
    // user, when another copy held it longer than a restart of Windows takes, or the
    // mutex cannot be made.
    BOOL Take();

private:
    HANDLE m_hTurn = nullptr;
    BOOL m_bHeld = FALSE;
};
