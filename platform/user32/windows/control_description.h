// How the windows of a class appear to a person and what a person can do with them. The
// UI backends read and drive controls only through these descriptions, so that a class
// registered later, by this DLL or another one, is listed and scripted without the
// backends learning its name. Internal to the personality's DLLs.
#pragma once
#include <string>

#include <win32/user.h>
#include "user32/ui/ui_backend.h"

namespace w95::user {

class ControlDescription {
public:
    virtual ~ControlDescription() = default;

    // What a person sees of the control now: its role, text, state, items and the
    // actions it takes. Its id and whether it is enabled are the window's own and are
    // filled in by the caller.
    virtual ui::ControlView View(HWND control) const = 0;

    // The actions, done as a person's click or typing would do them, with the
    // notifications that follow. Each is asked for only when View offers it; false when
    // it could not be done.
    virtual bool Click(HWND) const { return false; }
    virtual bool SetText(HWND, const std::string&) const { return false; }
    virtual bool Select(HWND, const std::string&) const { return false; }
};

// Registers a window class as RegisterClassExA does, its windows described by
// `description`, which must outlive the class.
ATOM RegisterDescribedClass(const WNDCLASSEXA& windowClass, const ControlDescription& description);

// The description of the window's class; null for an undescribed class or a window of
// another process.
const ControlDescription* DescriptionOf(HWND window);

}  // namespace w95::user
