// Window longs: the window's own fields at negative indexes, its extra bytes at
// non-negative offsets; the class name, thread and process of a window.
#include <unistd.h>

#include <cstring>

#include <win32/kernel.h>
#include "kernel32/text/text.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

using namespace w95::user;

namespace {

// Extra bytes hold LONGs for GetWindowLongA and pointer-sized values for the Ptr forms.
bool ExtraSlot(Window& window, int offset, size_t width, BYTE*& slot) {
    // The whole value must fit: with 8 extra bytes, offset 4 takes a 4-byte LONG (4 + 4 = 8) but
    // not an 8-byte pointer (4 + 8 = 12). Negative indexes that the callers' cases do not name end
    // here too and fail.
    if (offset < 0 || static_cast<size_t>(offset) + width > window.extraBytes.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    // The pointer leads into the vector's storage, so it is good only while the caller holds the
    // manager's mutex.
    slot = window.extraBytes.data() + offset;
    return true;
}

LONG_PTR ReadExtra(const BYTE* slot, size_t width) {
    if (width == sizeof(LONG)) {
        // Copied bytewise because an offset need not be aligned for the type. The LONG is then
        // sign-extended to LONG_PTR: stored bytes FF FF FF FF read back as -1.
        LONG value;
        std::memcpy(&value, slot, sizeof value);
        return value;
    }
    LONG_PTR value;
    std::memcpy(&value, slot, sizeof value);
    return value;
}

void WriteExtra(BYTE* slot, size_t width, LONG_PTR value) {
    if (width == sizeof(LONG)) {
        LONG narrow = static_cast<LONG>(value);
        std::memcpy(slot, &narrow, sizeof narrow);
    } else {
        std::memcpy(slot, &value, sizeof value);
    }
}

// Serves both the Long and the Ptr forms. The width matters only for extra bytes; fields such as
// the window procedure come back as a full LONG_PTR either way.
LONG_PTR GetLong(HWND hwnd, int index, size_t width) {
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        if (Window* window = FindWindowLocked(manager, hwnd)) {
            switch (index) {
            case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
            case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
            case GWL_HWNDPARENT:
                // A child answers with its parent, a window without WS_CHILD with its owner, which
                // may be null.
                return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
            case GWL_ID: return window->id;
            // Going through LONG sign-extends the bits, so a style with WS_POPUP (0x80000000)
            // comes back negative, as a LONG would.
            case GWL_STYLE: return static_cast<LONG>(window->style);
            case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
            case GWL_USERDATA: return window->userData;
            default: {
                BYTE* slot;
                return ExtraSlot(*window, index, width, slot) ? ReadExtra(slot, width) : 0;
            }
            }
        }
    }
    // Of another process's window only the styles are known.
    std::optional<WindowRecord> record = RemoteWindow(hwnd);
    // Without a record the handle is reported as invalid; a known window asked for anything but
    // its styles is refused with ERROR_ACCESS_DENIED instead.
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index == GWL_STYLE) return static_cast<LONG>(record->style);
    if (index == GWL_EXSTYLE) return static_cast<LONG>(record->exStyle);
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
}

// Style changes are announced with WM_STYLECHANGING, which may alter them, and
// WM_STYLECHANGED.
LONG_PTR SetStyle(HWND hwnd, int index, DWORD newStyle) {
    // The shared reference keeps the record, and with it `field` below, alive if a handler
    // destroys the window during either message.
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    DWORD& field = index == GWL_STYLE ? window->style : window->exStyle;
    STYLESTRUCT change;
    {
        std::lock_guard<std::mutex> lock(Manager().mutex);
        change = {field, newStyle};
    }
    // Sent without the mutex, since the window procedure may call back into functions that lock
    // it. The handler edits `change` in place.
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    {
        std::lock_guard<std::mutex> lock(Manager().mutex);
        // Stores what the handler left in the structure, which may differ from the style the
        // caller asked for.
        field = change.styleNew;
    }
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    Republish(hwnd);
    return static_cast<LONG>(change.styleOld);
}

LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t width) {
    // A child's parent is part of the window tree, so the change goes to SetParent; a window
    // without WS_CHILD falls through and gets a new owner below.
    if (index == GWL_HWNDPARENT) {
        std::shared_ptr<Window> window = LocalWindow(hwnd);
        if (window && (window->style & WS_CHILD))
            return reinterpret_cast<LONG_PTR>(SetParent(hwnd, reinterpret_cast<HWND>(value)));
    }
    WindowManager& manager = Manager();
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* window = FindWindowLocked(manager, hwnd);
        if (!window) {
            SetLastError(ERROR_ACCESS_DENIED);  // a window of another process, or none
            return 0;
        }
        LONG_PTR previous = 0;
        switch (index) {
        case GWL_STYLE:
        case GWL_EXSTYLE: break;  // below, outside the lock
        case GWL_WNDPROC:
            // CallProcedureOf treats a null procedure as a window that is gone, so null is
            // refused.
            if (!value) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            previous = reinterpret_cast<LONG_PTR>(window->proc);
            window->proc = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWL_HINSTANCE:
            previous = reinterpret_cast<LONG_PTR>(window->instance);
            window->instance = reinterpret_cast<HINSTANCE>(value);
            return previous;
        case GWL_HWNDPARENT:
            previous = reinterpret_cast<LONG_PTR>(window->owner);
            window->owner = reinterpret_cast<HWND>(value);
            return previous;
        case GWL_ID:
            previous = window->id;
            window->id = value;
            return previous;
        case GWL_USERDATA:
            previous = window->userData;
            window->userData = value;
            return previous;
        default: {
            BYTE* slot;
            // ExtraSlot has set the error by now, which is how a caller can tell this 0 from a
            // previous value of 0.
            if (!ExtraSlot(*window, index, width, slot)) return 0;
            previous = ReadExtra(slot, width);
            WriteExtra(slot, width, value);
            return previous;
        }
        }
    }
    // Only the two style indexes get here, with the mutex released: SetStyle locks it again and
    // sends messages.
    return SetStyle(hwnd, index, static_cast<DWORD>(value));
}

}  // namespace

extern "C" LONG_PTR WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
    return GetLong(hWnd, nIndex, sizeof(LONG));
}

extern "C" LONG_PTR WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG));
}

extern "C" LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) {
    return GetLong(hWnd, nIndex, sizeof(LONG_PTR));
}

extern "C" LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

extern "C" int WINAPI GetDlgCtrlID(HWND hWnd) {
    std::shared_ptr<Window> window = LocalWindow(hWnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::lock_guard<std::mutex> lock(Manager().mutex);
    // For a window without WS_CHILD the same field holds a menu, so 0 is returned rather than a
    // menu handle cut to an int.
    return (window->style & WS_CHILD) ? static_cast<int>(window->id) : 0;
}

extern "C" DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    if (std::shared_ptr<Window> window = LocalWindow(hWnd)) {
        if (lpdwProcessId) *lpdwProcessId = static_cast<DWORD>(getpid());
        return window->threadId;
    }
    std::optional<WindowRecord> record = RemoteWindow(hWnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (lpdwProcessId) *lpdwProcessId = record->processId;
    return record->threadId;
}

extern "C" int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    if (!lpClassName || nMaxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    if (std::shared_ptr<Window> window = LocalWindow(hWnd)) {
        name = window->windowClass->name;
    } else if (std::optional<WindowRecord> record = RemoteWindow(hWnd)) {
        name = record->className;
    } else {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    w95::CopyToBuffer(name, lpClassName, static_cast<size_t>(nMaxCount));
    // The length is measured in the buffer, so a name cut to fit reports the characters stored.
    return lstrlenA(lpClassName);
}
