// The monitor's own failure codes (10001 to 20005); a nonzero answer of QVXDLL32 is
// shown as it came.
#pragma once

#define MONITOR_NO_LIBRARY 10001      // QVXDLL32.DLL could not be loaded
#define MONITOR_NO_ENTRY_POINT 10004  // one of its three entry points is missing
#define MONITOR_NO_WIN16_LOCK 10005   // KERNEL32 has no Win16 lock exports
