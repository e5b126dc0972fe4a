// The GDI object table.
#include "gdi32/objects/gdi_object.h"

#include <unordered_map>

#include <win32/kernel.h>

namespace w95 {
namespace {

constexpr ULONG_PTR kFirstHandle = 0x10000;
constexpr ULONG_PTR kLastHandle = 0x7FFFFFFC;
constexpr ULONG_PTR kHandleStep = 4;

struct ObjectTable {
    std::unordered_map<ULONG_PTR, std::unique_ptr<GdiObject>> objects;
    ULONG_PTR next = kFirstHandle;
};

// Never destroyed: a program may end with objects alive, and a DC's destructor needs the
// table it is in.
ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable;
    return *table;
}

// A handle widened with its sign from 32 bits names the same object.
ULONG_PTR NumberOf(HGDIOBJ handle) {
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(handle));
}

}  // namespace

std::unique_lock<std::recursive_mutex> GdiLock() {
    static std::recursive_mutex mutex;
    return std::unique_lock<std::recursive_mutex>(mutex);
}

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object) {
    ObjectTable& table = Table();
    if (table.next > kLastHandle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    ULONG_PTR number = table.next;
    table.next += kHandleStep;
    table.objects[number] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(number);
}

GdiObject* FindGdiObject(HGDIOBJ handle) {
    auto found = Table().objects.find(NumberOf(handle));
    return found == Table().objects.end() ? nullptr : found->second.get();
}

void RemoveGdiObject(HGDIOBJ handle) {
    auto found = Table().objects.find(NumberOf(handle));
    if (found == Table().objects.end()) return;
    // Destroyed once out of the table: a DC's destructor looks up what it held.
    std::unique_ptr<GdiObject> object = std::move(found->second);
    Table().objects.erase(found);
}

}  // namespace w95
