// Replays the events that the driver recorded in the registry while no monitor listened:
// under HKEY_LOCAL_MACHINE\<key>, subkeys "1", "2", ... hold binary values "Log1",
// "Log2", ... whose data are registry event records. The key is deleted afterwards.
#pragma once
#include <win32/types.h>

#include "event_routine.h"

// The driver's keys, in the order they are replayed.
#define REPLAY_KEY_SHUTDOWN "RMLogShut"  // events of the end of the last session
#define REPLAY_KEY_STARTUP "RMLogStart"  // events of the start of this session

// Subkeys that cannot be opened and values that cannot be read are skipped.
void ReplayDriverLog(LPCSTR lpszKey, CRegistryEventHandler& handler);
