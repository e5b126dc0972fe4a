#include "qvxdll32.h"

#include <win32/win32.h>

#include "MwCore32.h"

static HINSTANCE g_hInstance = nullptr;

HINSTANCE QvxDll32Instance() {
    // A host program that is not started through WinMain attaches its modules on their
    // first lookup; asking for this module's handle runs the attach code below.
    if (!g_hInstance) GetModuleHandleA("QVXDLL32.DLL");
    return g_hInstance;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID) {
    if (fdwReason == DLL_PROCESS_ATTACH) {
        g_hInstance = hinstDLL;
        MwInitializeProcess();
    }
    return TRUE;
}
