// The monitor's hidden top-level window, class and title "QVANEMON": other programs find
// the monitor by it, and the session's end messages reach the monitor through it.
#pragma once
#include <win32/types.h>

#define MONITOR_WINDOW_CLASS "QVANEMON"
#define MONITOR_WINDOW_TITLE "QVANEMON"

// Registers the class and creates the window, not yet hidden; null on failure.
HWND CreateMonitorWindow(HINSTANCE hInstance);
