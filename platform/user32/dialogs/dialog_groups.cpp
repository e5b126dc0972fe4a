/*
 * Lists a window's children and cuts from that list the run of siblings that forms one group.
 */
#include "user32/dialogs/dialog_groups.h"

#include <algorithm>

#include "user32/dialogs/control_support.h"

namespace w95::user {

// A copy of the handles, so callers may send messages while walking it without losing their place.
std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// With A and C marked WS_GROUP among A, B, C, D, the group of B is A, B and that of D is C, D.
// With no mark at all, every sibling belongs.
std::vector<HWND> GroupOf(HWND control) {
    std::vector<HWND> siblings = ChildrenOf(GetParent(control));
    auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.end()) return {control};
    auto first = at;
    while (first != siblings.begin() && !HasStyle(*first, WS_GROUP)) --first;
    // Starts after the control, whose own WS_GROUP would otherwise end the group at once.
    auto last = at + 1;
    while (last != siblings.end() && !HasStyle(*last, WS_GROUP)) ++last;
    return std::vector<HWND>(first, last);
}

bool CanTakeInput(HWND window) {
    return IsWindowVisible(window) && IsWindowEnabled(window);
}

}  // namespace w95::user
