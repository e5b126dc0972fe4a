// Parents, owners, siblings in z-order, enumeration and search. The top-level windows
// are those of the whole machine, in its z-order; children are this process's own.
#include <algorithm>

#include <win32/kernel.h>
#include "kernel32/text/text.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

using namespace w95::user;

namespace {

// Keeps the order of TopLevelWindows, topmost first, which GetWindow relies on for first, last,
// next and previous.
std::vector<HWND> TopLevelHandles() {
    std::vector<HWND> handles;
    for (const TopLevelWindow& window : TopLevelWindows()) handles.push_back(window.handle);
    return handles;
}

// The list a window sits in: the machine's top-level windows, or its parent's children.
// False, with the error set, for no window.
bool SiblingsOf(HWND hwnd, std::vector<HWND>& siblings) {
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        if (Window* window = FindWindowLocked(manager, hwnd)) {
            if (!window->IsTopLevel()) {
                Window* parent = FindWindowLocked(manager, window->parent);
                // If the parent cannot be found, the window is listed as its own only sibling, so
                // it is both first and last and has no neighbours.
                siblings = parent ? parent->children : std::vector<HWND>{hwnd};
                return true;
            }
        } else if (!RemoteWindow(hwnd)) {
            // Reached only when the handle is neither local nor in the machine's table. A remote
            // window passes this test and is treated as top-level below.
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
    }
    // Runs after the lock is released, because TopLevelWindows takes the same mutex. Both local
    // top-level windows and remote ones arrive here.
    siblings = TopLevelHandles();
    return true;
}

// A null class matches every window. A string is compared with the class name in the record,
// ignoring case, and so works for remote windows too.
bool ClassMatches(const TopLevelWindow& window, LPCSTR className) {
    if (!className) return true;
    if (!IS_INTRESOURCE(className)) return w95::EqualsNoCase(window.record.className, className);
    // An atom names a class of this process only.
    std::shared_ptr<Window> local = window.local ? LocalWindow(window.handle) : nullptr;
    // The record holds only the class name, so the atom has to come from the live window. A remote
    // window, or a local one destroyed since the list was made, does not match.
    return local && local->windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
}

bool Matches(const TopLevelWindow& window, LPCSTR className, LPCSTR title) {
    // The whole title must be equal apart from case; part of a title is not enough. A null title
    // accepts any window, while an empty one accepts only windows with an empty title.
    return ClassMatches(window, className) && (!title || w95::EqualsNoCase(window.record.title, title));
}

// This process's children of `parent`, described as FindWindowExA compares them.
std::vector<TopLevelWindow> ChildrenAsEntries(HWND parent) {
    std::vector<TopLevelWindow> entries;
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    // An unknown parent gives an empty list, so the search in FindWindowExA simply finds nothing.
    Window* window = WindowOrError(manager, parent);
    if (!window) return entries;
    for (HWND child : window->children)
        if (Window* record = FindWindowLocked(manager, child))
            entries.push_back({child, true, RecordOfLocked(*record)});
    return entries;
}

}  // namespace

extern "C" HWND WINAPI GetDesktopWindow(void) {
    return DesktopHandle();
}

extern "C" BOOL WINAPI IsWindow(HWND hWnd) {
    if (!hWnd) return FALSE;
    // The live windows are asked first, and the machine's table is read only when the handle is
    // not one of them.
    return LocalWindow(hWnd) || RemoteWindow(hWnd);
}

extern "C" HWND WINAPI GetParent(HWND hWnd) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    Window* window = FindWindowLocked(manager, hWnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // WS_CHILD is tested first, so a window with both style bits reports its parent. A popup
    // reports its owner, and a window with neither bit reports null even if it has an owner.
    if (window->style & WS_CHILD) return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

extern "C" BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    return IsAncestorLocked(manager, hWndParent, hWnd);
}

// Moves a window within the tree under one lock, then updates the machine's view according to
// whether the window became top-level, stopped being so, or stayed as it was.
extern "C" HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
    bool wasTopLevel, isTopLevel;
    HWND previous;
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        // A null parent means the desktop, which makes the window a top-level one.
        if (!hWndNewParent) hWndNewParent = manager.desktop->handle;
        Window* window = WindowOrError(manager, hWndChild);
        if (!window || !WindowOrError(manager, hWndNewParent)) return nullptr;
        // The desktop cannot be moved, and a window cannot go under itself or its own descendant:
        // with A holding B, SetParent(A, B) is refused. All checks come before UnlinkLocked, so a
        // refused call changes nothing.
        if (window == manager.desktop.get() || hWndNewParent == hWndChild ||
            IsAncestorLocked(manager, hWndChild, hWndNewParent)) {
            SetLastError(ERROR_INVALID_PARAMETER);  // would make a loop
            return nullptr;
        }
        // Parent and top-level state are read before the relinking, which overwrites the parent;
        // the state is then read again to detect the change.
        previous = window->parent;
        wasTopLevel = window->IsTopLevel();
        UnlinkLocked(manager, *window);
        window->parent = hWndNewParent;
        LinkLocked(manager, *window, HWND_TOP);
        isTopLevel = window->IsTopLevel();
        if (isTopLevel && !wasTopLevel) AdoptIntoMachineLocked(*window);
        if (wasTopLevel && !isTopLevel) {
            // The order is fixed: WithdrawWindow ignores a window whose published flag is already
            // cleared, so its record would stay in the table.
            WithdrawWindow(*window);
            window->published = false;
        }
    }
    // Must wait until the lock is released, since it takes the same mutex. It also writes the
    // first record of a window adopted just above.
    if (isTopLevel) RestampTopLevelWindows();
    return previous;
}

extern "C" HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    if (uCmd == GW_CHILD || uCmd == GW_OWNER) {
        // The desktop's first child is looked up in the machine-wide list, so it can be a window
        // of another process. The local children of the desktop would miss those.
        if (hWnd == DesktopHandle() && uCmd == GW_CHILD) {
            std::vector<HWND> topLevel = TopLevelHandles();
            return topLevel.empty() ? nullptr : topLevel.front();
        }
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* window = FindWindowLocked(manager, hWnd);
        if (!window) {
            // For a remote window the owner and children are not known here, so the answer is null
            // without an error; the error is kept for handles that name no window at all.
            if (!RemoteWindow(hWnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (uCmd == GW_OWNER) return window->owner;
        return window->children.empty() ? nullptr : window->children.front();
    }
    std::vector<HWND> siblings;
    if (!SiblingsOf(hWnd, siblings) || siblings.empty()) return nullptr;
    // The list is a copy taken earlier, so the window may be absent from it. Each neighbour case
    // therefore tests for end() before stepping. In a list A, B, C the next of B is C and the
    // previous is A, while the next of C is null.
    auto position = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return position == siblings.end() || position + 1 == siblings.end() ? nullptr : *(position + 1);
    case GW_HWNDPREV: return position == siblings.end() || position == siblings.begin() ? nullptr : *(position - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

extern "C" HWND WINAPI GetTopWindow(HWND hWnd) {
    return GetWindow(hWnd ? hWnd : DesktopHandle(), GW_CHILD);
}

extern "C" HWND WINAPI FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
    bool topLevel = !hWndParent || hWndParent == DesktopHandle();
    // Both branches yield a copied list of the same entry type, so one search serves top-level
    // windows and children alike.
    std::vector<TopLevelWindow> candidates = topLevel ? TopLevelWindows() : ChildrenAsEntries(hWndParent);
    auto start = candidates.begin();
    if (hWndChildAfter) {
        start = std::find_if(candidates.begin(), candidates.end(),
                             [&](const TopLevelWindow& window) { return window.handle == hWndChildAfter; });
        // A starting window that is not in the list ends the search instead of restarting it from
        // the top.
        if (start == candidates.end()) return nullptr;
        // The search begins behind the given window. With candidates A, B, C and A as the start, B
        // is tested first, so passing each result back in walks through all matches.
        ++start;
    }
    auto found = std::find_if(start, candidates.end(),
                              [&](const TopLevelWindow& window) { return Matches(window, lpszClass, lpszWindow); });
    return found == candidates.end() ? nullptr : found->handle;
}

extern "C" HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
    return FindWindowExA(nullptr, nullptr, lpClassName, lpWindowName);
}

extern "C" BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Walks a copy with no lock held here, so the callback may create, destroy or reorder windows.
    // Those created meanwhile are not visited.
    for (const TopLevelWindow& window : TopLevelWindows()) {
        if (window.local && !LocalWindow(window.handle)) continue;  // destroyed by an earlier call
        // The callback's FALSE ends the walk and becomes the result, with no error set here.
        if (!lpEnumFunc(window.handle, lParam)) return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!hWndParent || hWndParent == DesktopHandle()) return EnumWindows(lpEnumFunc, lParam);
    if (!lpEnumFunc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> descendants;
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        descendants = SubtreeLocked(manager, hWndParent);
    }
    // The subtree starts with the parent itself, so an empty list means the handle was not found,
    // whereas a window without children still gives one entry. This check also makes begin() + 1
    // below valid.
    if (descendants.empty()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Skips the parent in the first place. For a window without descendants the callback is never
    // called and the result is TRUE.
    for (auto it = descendants.begin() + 1; it != descendants.end(); ++it) {
        // An earlier callback may have destroyed this window, as the list was copied before the
        // walk.
        if (!LocalWindow(*it)) continue;
        if (!lpEnumFunc(*it, lParam)) return FALSE;
    }
    return TRUE;
}
