// Window properties: named values on a window. Those of a top-level window are in the
// machine's window table too, so that other processes can read them.
#include <algorithm>
#include <string>

#include <win32/kernel.h>
#include "kernel32/text/text.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

using namespace w95::user;

namespace {

// Properties may be named by an atom.
std::string PropertyName(LPCSTR name) {
    // An atom is spelled as its number after a hash sign: atom 49153 becomes "#49153". Atom names
    // and string names thus share one list, and the string "#49153" reaches the same property as
    // the atom.
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

// A template because the two lists differ in value type: a Window holds HANDLEs, a WindowRecord
// holds plain integers. The search is linear and ignores case, so "Icon" and "ICON" are one
// property.
template <class Properties>
auto FindProperty(Properties& properties, const std::string& name) {
    return std::find_if(properties.begin(), properties.end(),
                        [&](const auto& property) { return w95::EqualsNoCase(property.first, name); });
}

bool IsValidName(LPCSTR name) {
    // The order of tests matters. Null would also pass IS_INTRESOURCE, so it is refused first; an
    // atom is no address, so it must be accepted before *name reads through the pointer.
    return name && (IS_INTRESOURCE(name) || *name);
}

}  // namespace

// Overwrites the value in place when the name exists, otherwise appends it, so a name occurs at
// most once in the list. Only windows of this process can be changed.
extern "C" BOOL WINAPI SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData) {
    if (!IsValidName(lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name = PropertyName(lpString);
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* window = FindWindowLocked(manager, hWnd);
        if (!window) {
            SetLastError(ERROR_ACCESS_DENIED);  // a window of another process, or none
            return FALSE;
        }
        auto property = FindProperty(window->properties, name);
        if (property != window->properties.end())
            property->second = hData;
        else
            window->properties.emplace_back(name, hData);
    }
    // Called after the block has released the lock, because Republish takes the same non-recursive
    // mutex.
    Republish(hWnd);
    return TRUE;
}

extern "C" HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR lpString) {
    if (!IsValidName(lpString)) return nullptr;
    std::string name = PropertyName(lpString);
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        // A local window is answered from its live list, even when the property is missing there;
        // the machine's table is consulted only for handles this process does not know.
        if (Window* window = FindWindowLocked(manager, hWnd)) {
            auto property = FindProperty(window->properties, name);
            return property == window->properties.end() ? nullptr : property->second;
        }
    }
    std::optional<WindowRecord> record = RemoteWindow(hWnd);
    if (!record) return nullptr;
    auto property = FindProperty(record->properties, name);
    return property == record->properties.end() ? nullptr : reinterpret_cast<HANDLE>(property->second);
}

extern "C" HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR lpString) {
    if (!IsValidName(lpString)) return nullptr;
    std::string name = PropertyName(lpString);
    HANDLE value = nullptr;
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* window = FindWindowLocked(manager, hWnd);
        if (!window) return nullptr;
        auto property = FindProperty(window->properties, name);
        if (property == window->properties.end()) return nullptr;
        // Read out before the erase, which invalidates the iterator. Only the list entry goes
        // away; whatever the handle refers to is left to the caller.
        value = property->second;
        window->properties.erase(property);
    }
    Republish(hWnd);
    return value;
}
