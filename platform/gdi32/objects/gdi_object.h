// The process's table of GDI objects. A handle is a number below 0x80000000, so a
// program that keeps it in a 32-bit variable still has it; numbers are not given again
// while the process runs, so a deleted handle stays invalid.
//
// GDI32 keeps one lock: every API function holds it while it works (GdiLock), as the
// calls of one DC from two threads would not be safe otherwise either.
#pragma once
#include <memory>
#include <mutex>

#include <win32/gdi.h>
#include <win32/kernel.h>

namespace w95 {

class GdiObject {
public:
    explicit GdiObject(DWORD type) : type_(type) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    // OBJ_PEN, OBJ_BRUSH, ... as GetObjectType answers.
    DWORD Type() const { return type_; }
    bool IsStock() const { return stock_; }
    void MarkStock() { stock_ = true; }
    // How many DC states (current and saved) hold the object: it cannot be deleted then.
    int Selections() const { return selections_; }
    void AddSelection() { ++selections_; }
    void RemoveSelection() { --selections_; }

protected:
    void SetType(DWORD type) { type_ = type; }

private:
    DWORD type_;
    bool stock_ = false;
    int selections_ = 0;
};

std::unique_lock<std::recursive_mutex> GdiLock();

// Adds an object; null with ERROR_NOT_ENOUGH_MEMORY when no handle is left.
HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object);
GdiObject* FindGdiObject(HGDIOBJ handle);
// Removes and destroys the object.
void RemoveGdiObject(HGDIOBJ handle);

// The object of a handle if it has the type T answers for (T::HasType(DWORD)).
template <class T>
T* FindGdiObjectAs(HGDIOBJ handle) {
    GdiObject* object = FindGdiObject(handle);
    return object && T::HasType(object->Type()) ? static_cast<T*>(object) : nullptr;
}

// The same, setting ERROR_INVALID_HANDLE when the handle is not one.
template <class T>
T* LookUpGdiObject(HGDIOBJ handle) {
    T* object = FindGdiObjectAs<T>(handle);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace w95
