// Window classes: private classes belong to the module that registered them, global
// classes (CS_GLOBALCLASS) and the system's own classes are seen by every module.
#include "user32/windows/window_classes.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <win32/kernel.h>
#include "kernel32/text/text.h"
#include "user32/windows/control_description.h"
#include "user32/windows/window_internal.h"
#include "user32/windows/window_manager.h"

namespace w95::user {
namespace {

// The mutex guards the list and the atom counter. Classes are held by shared pointer, so a window
// or a caller that found one keeps it after it has left the list.
struct ClassTable {
    std::mutex mutex;
    std::vector<std::shared_ptr<WindowClass>> classes;
    // Counts up by one for each class registered; unregistering does not give a number back.
    ATOM nextAtom = 0xC000;
};

// Built on first use, so that system classes may register from static initialisers, and
// never destroyed, so that windows living until exit keep their classes.
ClassTable& Classes() {
    static ClassTable* table = new ClassTable;
    return *table;
}

// A name argument is either a string or an atom carried in the pointer's low 16 bits. The atom
// case has to be decided first, since such a pointer cannot be read as text.
bool NameMatches(const WindowClass& windowClass, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return EqualsNoCase(windowClass.name, name);
}

// A null instance stands for the program's own module.
HINSTANCE EffectiveInstance(HINSTANCE instance) {
    return instance ? instance : GetModuleHandleA(nullptr);
}

// The caller holds table.mutex. The scopes are the outer loop, so their order in the list is the
// precedence: with {Private, Global, System} a module's own class hides a system class of the same
// name, whichever was registered first. The instance matters for private classes only and must
// already have gone through EffectiveInstance, because a null one would not match the stored
// module.
std::shared_ptr<WindowClass> FindLocked(ClassTable& table, LPCSTR name, HINSTANCE instance,
                                        std::initializer_list<ClassScope> scopes) {
    for (ClassScope scope : scopes) {
        for (const auto& windowClass : table.classes) {
            if (windowClass->scope != scope || !NameMatches(*windowClass, name)) continue;
            if (scope == ClassScope::Private && windowClass->description.hInstance != instance) continue;
            return windowClass;
        }
    }
    return nullptr;
}

// Null and the empty string are refused. An atom passes here even if no class has it; the lookup
// then finds nothing.
bool IsValidName(LPCSTR name) {
    return name && (IS_INTRESOURCE(name) || *name);
}

// All registration ends here. Returns the new atom, or 0 with the last error set. The control
// pointer is stored, not copied, so the description must live as long as the class.
ATOM Register(const WNDCLASSEXA& description, ClassScope scope, const ControlDescription* control) {
    // A new class needs a name in text; an atom can only refer to a class that exists. Negative
    // extra sizes are refused because NewWindow converts cbWndExtra to size_t, where -1 would
    // become an enormous allocation.
    if (!description.lpfnWndProc || !IsValidName(description.lpszClassName) ||
        IS_INTRESOURCE(description.lpszClassName) || description.cbClsExtra < 0 || description.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Decided before the instance and the duplicate check, since both depend on the final scope.
    if (scope == ClassScope::Private && (description.style & CS_GLOBALCLASS)) scope = ClassScope::Global;
    // Looked up before taking the lock: finding the program's module may run process-attach
    // code that registers classes. System classes keep the instance they were given.
    HINSTANCE instance = scope == ClassScope::System ? description.hInstance : EffectiveInstance(description.hInstance);
    ClassTable& table = Classes();
    // Held from the duplicate check until the class is in the list, so that two threads cannot
    // both register the same name.
    std::lock_guard<std::mutex> lock(table.mutex);
    // Windows refuses a second private class of one module, and any clash of globals.
    std::shared_ptr<WindowClass> existing =
        scope == ClassScope::Private ? FindLocked(table, description.lpszClassName, instance, {ClassScope::Private})
                                     : FindLocked(table, description.lpszClassName, instance, {scope});
    // Only the same scope was searched, so a private class may reuse the name of a global or
    // system class; FindClass then prefers the private one.
    if (existing) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = description.lpszClassName;
    windowClass->scope = scope;
    windowClass->atom = table.nextAtom++;
    windowClass->control = control;
    windowClass->description = description;
    windowClass->description.cbSize = sizeof(WNDCLASSEXA);
    windowClass->description.hInstance = instance;
    // The copied description still points at the caller's strings, which may be gone after the
    // call. They are redirected to the class's own copies, which must not be changed afterwards or
    // these pointers would dangle.
    windowClass->description.lpszClassName = windowClass->name.c_str();
    // A numbered menu is a value within the pointer itself and was already copied with the
    // description.
    if (description.lpszMenuName && !IS_INTRESOURCE(description.lpszMenuName)) {
        windowClass->menuName = description.lpszMenuName;
        windowClass->description.lpszMenuName = windowClass->menuName.c_str();
    }
    table.classes.push_back(windowClass);
    return windowClass->atom;
}

// Widens the older structure so that both registration calls share Register. The small icon, which
// WNDCLASSA lacks, stays null.
WNDCLASSEXA Extended(const WNDCLASSA& plain) {
    WNDCLASSEXA extended{};
    extended.cbSize = sizeof extended;
    extended.style = plain.style;
    extended.lpfnWndProc = plain.lpfnWndProc;
    extended.cbClsExtra = plain.cbClsExtra;
    extended.cbWndExtra = plain.cbWndExtra;
    extended.hInstance = plain.hInstance;
    extended.hIcon = plain.hIcon;
    extended.hCursor = plain.hCursor;
    extended.hbrBackground = plain.hbrBackground;
    extended.lpszMenuName = plain.lpszMenuName;
    extended.lpszClassName = plain.lpszClassName;
    return extended;
}

}  // namespace

// Sets no error of its own when nothing is found; callers choose one. The module is resolved
// before the lock for the same reason as in Register.
std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance) {
    if (!IsValidName(name)) return nullptr;
    HINSTANCE effective = EffectiveInstance(instance);
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> lock(table.mutex);
    return FindLocked(table, name, effective, {ClassScope::Private, ClassScope::Global, ClassScope::System});
}

bool RegisterSystemClass(const WNDCLASSEXA& windowClass, const ControlDescription* description) {
    return Register(windowClass, ClassScope::System, description) != 0;
}

ATOM RegisterDescribedClass(const WNDCLASSEXA& windowClass, const ControlDescription& description) {
    if (windowClass.cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(windowClass, ClassScope::Private, &description);
}

// Null means either that the window is not a local one or that its class was registered without a
// description.
const ControlDescription* DescriptionOf(HWND window) {
    std::shared_ptr<Window> record = LocalWindow(window);
    return record ? record->windowClass->control : nullptr;
}

}  // namespace w95::user

using namespace w95::user;

extern "C" ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(Extended(*lpWndClass), ClassScope::Private, nullptr);
}

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass) {
    if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*lpWndClass, ClassScope::Private, nullptr);
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
    if (!IsValidName(lpClassName)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    HINSTANCE instance = EffectiveInstance(hInstance);
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> lock(table.mutex);
    // System classes are left out of the search, so trying to unregister one reports that the
    // class does not exist.
    std::shared_ptr<WindowClass> windowClass =
        FindLocked(table, lpClassName, instance, {ClassScope::Private, ClassScope::Global});
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // AddToTree raises this count and Forget lowers it, both under the window manager's mutex and
    // not this one, so it has to be atomic.
    if (windowClass->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    table.classes.erase(std::find(table.classes.begin(), table.classes.end(), windowClass));
    return TRUE;
}

// The strings in the result point into the class, not into copies, so they last only as long as
// the class does. Success is reported as the atom, which is non-zero.
extern "C" BOOL WINAPI GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
    std::shared_ptr<WindowClass> windowClass = FindClass(lpszClass, hInstance);
    if (!windowClass || !lpwcx) {
        SetLastError(windowClass ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *lpwcx = windowClass->description;
    return windowClass->atom;
}

extern "C" BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
    // Left unset, so it may be read only after GetClassInfoExA has succeeded.
    WNDCLASSEXA extended;
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BOOL atom = GetClassInfoExA(hInstance, lpClassName, &extended);
    if (!atom) return FALSE;
    lpWndClass->style = extended.style;
    lpWndClass->lpfnWndProc = extended.lpfnWndProc;
    lpWndClass->cbClsExtra = extended.cbClsExtra;
    lpWndClass->cbWndExtra = extended.cbWndExtra;
    lpWndClass->hInstance = extended.hInstance;
    lpWndClass->hIcon = extended.hIcon;
    lpWndClass->hCursor = extended.hCursor;
    lpWndClass->hbrBackground = extended.hbrBackground;
    lpWndClass->lpszMenuName = extended.lpszMenuName;
    lpWndClass->lpszClassName = extended.lpszClassName;
    return atom;
}
