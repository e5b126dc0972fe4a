// The snapshot taken when Windows shuts down or restarts: logging stops, and the engine
// takes a snapshot of what changed inside the Win16 lock, so that no 16-bit code runs
// while the snapshot's files are copied.
#pragma once
#include <win32/types.h>

// The answer to the session's query: FALSE when the user, asked in confirm mode, keeps
// Windows running (monitoring stays stopped).
BOOL TakeShutdownSnapshot();
