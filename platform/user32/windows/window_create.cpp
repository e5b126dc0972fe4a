// CreateWindowExA: the messages a new window gets, in Windows' order: WM_GETMINMAXINFO
// (overlapped and sizable windows), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
// WM_MOVE, then WM_PARENTNOTIFY to the parent and, for WS_VISIBLE, ShowWindow's messages.
#include <algorithm>

#include <win32/kernel.h>
#include "user32/messages/message_queue.h"
#include "user32/windows/window_destroy.h"
#include "user32/windows/window_geometry.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

namespace w95::user {
namespace {

// The parent is the window's place in the tree; the owner is set only for windows that are not
// children and were given a parent other than the desktop.
struct Placement {
    HWND parent = nullptr;
    HWND owner = nullptr;
};

// Where the new window hangs: a child under its parent, anything else under the desktop,
// owned by the top-level window of the parent it was given.
bool Place(DWORD style, HWND requestedParent, Placement& placement) {
    // The lock covers only this lookup, so the parent can vanish before the window is linked;
    // AddToTree checks again.
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    if (style & WS_CHILD) {
        if (!requestedParent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return false;
        }
        if (!WindowOrError(manager, requestedParent)) return false;
        placement.parent = requestedParent;
        return true;
    }
    placement.parent = manager.desktop->handle;
    // Naming the desktop as parent is the same as naming none: the window has no owner.
    if (requestedParent && requestedParent != placement.parent) {
        if (!WindowOrError(manager, requestedParent)) return false;
        // Ownership is between top-level windows: a popup given a button as its parent is owned by
        // the dialog around that button.
        placement.owner = TopLevelOfLocked(manager, requestedParent);
    }
    return true;
}

// Lets the window change its size limits, then fits the requested size to them. The structure is
// changed in place, so WM_NCCREATE and WM_CREATE carry the fitted size.
void ApplyMinMaxInfo(HWND hwnd, CREATESTRUCTA& create) {
    MINMAXINFO info = DefaultMinMaxInfo(static_cast<DWORD>(create.style), create.dwExStyle);
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // std::clamp needs an upper bound no lower than the lower one, and a handler may return any
    // pair. The inner maximum makes the minimum win: with a minimum of 200 and a maximum of 150,
    // the width becomes 200.
    create.cx =
        std::clamp<int>(create.cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    create.cy =
        std::clamp<int>(create.cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    // Looked up again, as the handler may have destroyed the window.
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    if (!window) return;
    std::lock_guard<std::mutex> lock(Manager().mutex);
    window->rect = {create.x, create.y, create.x + create.cx, create.y + create.cy};
}

// Asks the window for its client area with WM_NCCALCSIZE: the rectangle goes in as the whole
// window and comes back as the client part.
void CalculateClientArea(HWND hwnd) {
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    if (!window) return;
    RECT area;
    {
        // Copied under the lock but sent without it: a handler may call functions that take this
        // mutex, which is not recursive.
        std::lock_guard<std::mutex> lock(Manager().mutex);
        area = window->rect;
    }
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&area));
    std::lock_guard<std::mutex> lock(Manager().mutex);
    // Stored relative to the window's corner, so that moving the window leaves it valid. A window
    // at {100,100,500,400} whose area came back as {104,122,496,396} gets {4,22,396,296}.
    window->clientRect = {area.left - window->rect.left, area.top - window->rect.top, area.right - window->rect.left,
                          area.bottom - window->rect.top};
}

void SendSizeAndMove(HWND hwnd) {
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    if (!window) return;
    RECT rect, client;
    {
        std::lock_guard<std::mutex> lock(Manager().mutex);
        rect = window->rect;
        client = window->clientRect;
    }
    // WM_SIZE carries the client size and WM_MOVE the client corner, not those of the whole
    // window: in the example above 392 by 274, and (104,122).
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
}

// Fills in a record that nobody else can see yet. It has no handle until AddToTree gives it one.
std::shared_ptr<Window> NewWindow(const std::shared_ptr<WindowClass>& windowClass, const CREATESTRUCTA& create,
                                  const Placement& placement) {
    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->proc = windowClass->description.lpfnWndProc;
    // WS_VISIBLE is set by ShowWindow at the end, so that creation runs on a hidden window.
    window->style = static_cast<DWORD>(create.style) & ~WS_VISIBLE;
    window->exStyle = create.dwExStyle;
    window->instance = create.hInstance;
    // For a child window the menu argument is its identifier; its low word is what WM_PARENTNOTIFY
    // reports.
    window->id = reinterpret_cast<LONG_PTR>(create.hMenu);
    window->extraBytes.assign(static_cast<size_t>(windowClass->description.cbWndExtra), 0);
    window->rect = {create.x, create.y, create.x + create.cx, create.y + create.cy};
    window->restoredRect = window->rect;
    window->parent = placement.parent;
    window->owner = placement.owner;
    window->threadId = GetCurrentThreadId();
    // Ties the window to the creating thread; DestroyWindow compares this queue with the caller's.
    window->queue = CurrentQueue();
    return window;
}

// Checks, handle, table entry and links are all done under one lock, so other threads see either
// no window or a linked one. On failure nothing has been added.
bool AddToTree(const std::shared_ptr<Window>& window) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    // The parent may have gone while the class was looked up.
    if (!FindWindowLocked(manager, window->parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    window->handle = AllocateHandle(manager);
    if (!window->handle) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return false;
    }
    manager.windows[reinterpret_cast<UINT_PTR>(window->handle)] = window;
    // New children go to the bottom (so that a dialog's controls keep their order), new
    // top-level windows to the top.
    LinkLocked(manager, *window, window->IsTopLevel() ? HWND_TOP : HWND_BOTTOM);
    if (window->IsTopLevel()) AdoptIntoMachineLocked(*window);
    // Counted only once nothing can fail any more; Forget takes it back.
    window->windowClass->windowCount++;
    return true;
}

}  // namespace
}  // namespace w95::user

using namespace w95::user;

extern "C" HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                                       int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam) {
    std::shared_ptr<WindowClass> windowClass = FindClass(lpClassName, hInstance);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Placement placement;
    if (!Place(dwStyle, hWndParent, placement)) return nullptr;
    const bool overlapped = (dwStyle & (WS_CHILD | WS_POPUP)) == 0;
    // An overlapped window always has a caption.
    if (overlapped) dwStyle |= WS_CAPTION | WS_CLIPSIBLINGS;
    // Done before the structure is filled, so that the record and the handlers see real numbers in
    // place of CW_USEDEFAULT.
    ApplyDefaultPlacement(dwStyle, X, Y, nWidth, nHeight);
    CREATESTRUCTA create{
        lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
        lpWindowName, lpClassName, dwExStyle};

    // This reference keeps the record readable below, even if a handler destroys the window.
    std::shared_ptr<Window> window = NewWindow(windowClass, create, placement);
    if (!AddToTree(window)) return nullptr;
    HWND hwnd = window->handle;
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);

    if (overlapped || (dwStyle & WS_THICKFRAME)) ApplyMinMaxInfo(hwnd, create);
    // A refusal here ends the window with WM_NCDESTROY alone; it never gets WM_DESTROY, having
    // never had WM_CREATE.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, createParam)) {
        FinishDestroy(hwnd);
        return nullptr;
    }
    CalculateClientArea(hwnd);
    if (window->IsTopLevel()) RestampTopLevelWindows();  // now with its title
    // From here on a refusal takes the full path, WM_DESTROY included.
    if (SendMessageA(hwnd, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;  // destroyed itself while being created
    SendSizeAndMove(hwnd);
    if ((dwStyle & WS_CHILD) && !(dwExStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageA(placement.parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, LOWORD(window->id)),
                     reinterpret_cast<LPARAM>(hwnd));
    if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    // The parent's handler or those run by ShowWindow may have destroyed it too.
    return IsWindow(hwnd) ? hwnd : nullptr;
}
