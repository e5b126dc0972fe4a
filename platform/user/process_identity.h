// Telling a running process from a dead one whose id was reused. Internal to USER32.
#pragma once
#include <win32/types.h>

namespace w95::user {

// When the process started (clock ticks since boot), or 0 when it is not running: no
// such process, or a zombie waiting for its parent.
unsigned long long ProcessStartTime(DWORD processId);

}  // namespace w95::user
