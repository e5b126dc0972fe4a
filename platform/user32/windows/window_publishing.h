// How this process's top-level windows appear in the machine-wide window table, and the
// machine-wide list of top-level windows. Internal to USER32.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <win32/user.h>
#include "user32/windows/machine_windows.h"
#include "user32/windows/window_manager.h"

namespace w95::user {

// Under the manager's lock: makes a new top-level window one of the current machine's
// (a no-op outside a machine). Its record is written by RestampTopLevelWindows().
void AdoptIntoMachineLocked(Window& window);

// Rewrites the record of a published window after a change of its text, style or
// properties.
void Republish(HWND handle);
// Removes the record of a published window.
void WithdrawWindow(const Window& window);
// Gives this process's top-level windows of the current machine stamps in their present
// z-order, above every other process's windows, and rewrites their records.
void RestampTopLevelWindows();

// A top-level window of this process or of another one in the same machine.
struct TopLevelWindow {
    HWND handle = nullptr;
    bool local = false;
    WindowRecord record;  // class, title, styles, owner process and thread
};

// Every top-level window of the current machine, top of the z-order first; outside a
// machine, this process's own.
std::vector<TopLevelWindow> TopLevelWindows();

// The record of another process's window in the current machine.
std::optional<WindowRecord> RemoteWindow(HWND handle);

// The record of a local window as it would be published (under the manager's lock).
WindowRecord RecordOfLocked(const Window& window);

}  // namespace w95::user
