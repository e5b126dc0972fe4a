// The order a dialog's keyboard follows: its controls in creation order, the tab stops
// among them, and groups that start at a control with WS_GROUP.
#pragma once
#include <vector>

#include <win32/user.h>

namespace w95::user {

// The direct children of a window, in creation order.
std::vector<HWND> ChildrenOf(HWND parent);
// The control's group among its siblings: from the nearest WS_GROUP control at or
// before it up to the next one.
std::vector<HWND> GroupOf(HWND control);
// Visible and enabled.
bool CanTakeInput(HWND window);

}  // namespace w95::user
