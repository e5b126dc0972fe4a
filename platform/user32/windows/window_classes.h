// The process's window classes. Internal to USER32.
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include <win32/user.h>

namespace w95::user {

class ControlDescription;

enum class ClassScope { Private, Global, System };

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    ClassScope scope = ClassScope::Private;
    WNDCLASSEXA description{};                    // as registered; its strings point into the fields below
    std::string menuName;                         // when the menu is named, not numbered
    std::atomic<int> windowCount = 0;             // a class with windows cannot be unregistered
    const ControlDescription* control = nullptr;  // how its windows appear to the UI, if it says
};

// The class a window of `instance` gets for `name` (a name or an atom): the module's
// private class, else a global one, else a system class. Null when none.
std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance);

}  // namespace w95::user
