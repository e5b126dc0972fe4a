// LoadIconA and LoadCursorA. A module's icon is a real icon (drawing/icons.h); stock images
// and cursors are handles that nothing draws yet: a cursor's handle points at the module's
// cursor resource data.
#include <win32/kernel.h>
#include <win32/user.h>

#include "user32/drawing/icons.h"

namespace {

constexpr WORD kFirstStockId = 32512;
constexpr WORD kLastStockId = 32517;

// One distinct object per stock image, so that handles compare as on Windows.
HICON StockImage(int kind, LPCSTR name) {
    static char images[2][kLastStockId - kFirstStockId + 1];
    WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    if (!IS_INTRESOURCE(name) || id < kFirstStockId || id > kLastStockId) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HICON>(&images[kind][id - kFirstStockId]);
}

HICON ModuleImage(HINSTANCE instance, LPCSTR name, WORD groupType) {
    HRSRC resource = FindResourceA(instance, name, MAKEINTRESOURCEA(groupType));
    if (!resource) return nullptr;
    return reinterpret_cast<HICON>(LockResource(LoadResource(instance, resource)));
}

}  // namespace

extern "C" HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (!hInstance) return StockImage(0, lpIconName);
    return w95::LoadModuleIcon(hInstance, lpIconName, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), true);
}

extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    return hInstance ? ModuleImage(hInstance, lpCursorName, RT_GROUP_CURSOR) : StockImage(1, lpCursorName);
}
